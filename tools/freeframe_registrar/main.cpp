// zontara-freeframe-registrar: names the folder that holds FreeFrame plug-ins, or removes that
// setting. The FreeFrame host library's registration (ztr-regsvr on ZtrFreeFrame.so) must run
// afterwards for the plug-ins of a new folder to appear as blocks.
#include <QApplication>

#include "registrar_dialogs.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The start dialog closes before the main dialog opens: the program ends when the operation
    // is done, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    using namespace ztr::freeframe_registrar;
    OpenRegistrar(nullptr, CRegistrarDialog::DefaultPlaces(),
                  [](int status) { QCoreApplication::exit(status); });
    return QApplication::exec();
}
