// ztr-regclean: lists the registered block and datatype components by ProgID and deletes the
// registrations of one or all of them.
#include <QtWidgets/QApplication>

#include "cleaner_window.h"
#include "platform/com.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        ztr::regclean::CCleanerWindow window;
        window.exec();
    }
    CoUninitialize();
    return 0;
}
