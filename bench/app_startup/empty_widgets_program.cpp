// The anchor of the start-up benchmark: an empty Qt Widgets program. It makes its application and
// a main window (shown unless -Hidden is given, as the main program does), says "Ready." on its
// standard error once its event loop runs, and ends on SIGTERM.
#include <signal.h>

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    QApplication application(argc, argv);
    QMainWindow window;
    const bool bHidden = argc > 1 && std::strcmp(argv[1], "-Hidden") == 0;
    if (!bHidden)
        window.show();
    QTimer::singleShot(0, [] { std::fputs("Ready.\n", stderr); });
    // A thread of its own waits for the signal, as the program's shutdown does.
    std::thread waiter([] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        int signal = 0;
        sigwait(&set, &signal);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = QApplication::exec();
    waiter.join();
    return status;
}
