// zontara-castd: the multicast daemon. It keeps the groups that the multicast blocks of patches
// on any machine write to and read from, and serves them over its own TCP protocol, on the
// loopback address unless told otherwise:
//
//     zontara-castd [--port N] [--listen ADDRESS --allow ADDRESS[,ADDRESS...]]
//
// On another address than loopback only the peers named by --allow (and loopback ones) are
// served. With a desktop it shows a tray icon whose menu opens its status window and ends it;
// SIGTERM and SIGINT end it too. A second daemon on a taken port brings the first one's window
// forward, refuses and ends with status 2.
#include <signal.h>

#include <QtWidgets/QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "cast_server.h"
#include "main_frame.h"
#include "open_request.h"
#include "single_instance.h"

namespace {

bool ParseArguments(int argc, char** argv, ztr::cast::ServerSettings* settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            settings->port = std::atoi(value.c_str());
        } else if (option == "--listen") {
            settings->listen = value;
        } else if (option == "--allow") {
            std::istringstream list(value);
            std::string address;
            while (std::getline(list, address, ',')) {
                settings->allowed.push_back(address);
            }
        } else {
            return false;
        }
    }
    return settings->port >= 0 && settings->port <= 65535;
}

bool HasDesktop() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::strcmp(platform, "offscreen") == 0) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The signals that end the daemon, and the one that ends the GUI's wait for them.
sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGUSR1);
    return set;
}

// The main window, hidden behind the tray icon when the desktop has a tray and shown when it has
// none. SIGTERM and SIGINT end it as they end the daemon without a desktop.
int RunWindow(int argc, char** argv, ztr::cast::CMultiCast* component, int port) {
    QApplication application(argc, argv);
    ztr::cast::CMainFrame frame(component);
    QObject::connect(&frame, &ztr::cast::CMainFrame::ExitRequested, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    ztr::cast::COpenRequestListener openRequests(port);
    QObject::connect(&openRequests, &ztr::cast::COpenRequestListener::OpenRequested, &frame,
                     &ztr::cast::CMainFrame::Open);
    if (!frame.ShowTrayIcon()) {
        frame.show();
    }
    std::atomic<bool> finished{false};
    std::thread signalWaiter([&] {
        const sigset_t set = EndingSignals();
        int signal = 0;
        sigwait(&set, &signal);
        if (!finished) {
            QMetaObject::invokeMethod(&application, &QApplication::quit, Qt::QueuedConnection);
        }
    });
    const int result = QApplication::exec();
    finished = true;
    pthread_kill(signalWaiter.native_handle(), SIGUSR1);
    signalWaiter.join();
    return result;
}

void WaitForSignal() {
    const sigset_t set = EndingSignals();
    int signal = 0;
    sigwait(&set, &signal);
}

}  // namespace

int main(int argc, char** argv) {
    ztr::cast::ServerSettings settings;
    if (!ParseArguments(argc, argv, &settings)) {
        std::fprintf(stderr,
                     "usage: zontara-castd [--port N] [--listen ADDRESS --allow ADDRESS,...]\n");
        return 1;
    }
    // The signals are waited for, not handled, on every thread.
    const sigset_t set = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    ztr::cast::CCastServer server(settings);
    std::string error;
    if (!server.Start(&error)) {
        // One daemon a port: a second one started by mistake says so and leaves the first alone.
        if (ztr::cast::AnotherDaemonServes(settings.listen, settings.port)) {
            if (HasDesktop()) {
                QCoreApplication application(argc, argv);
                ztr::cast::AskRunningDaemonToOpen(settings.port);
            }
            std::fprintf(stderr,
                         "zontara-castd: another zontara-castd is already running on %s:%d\n",
                         settings.listen.c_str(), settings.port);
            return 2;
        }
        std::fprintf(stderr, "zontara-castd: cannot listen on %s:%d: %s\n", settings.listen.c_str(),
                     settings.port, error.c_str());
        return 1;
    }
    std::fprintf(stderr, "zontara-castd: listening on %s:%d\n", settings.listen.c_str(),
                 server.Port());
    std::fflush(stderr);
    if (HasDesktop()) {
        RunWindow(argc, argv, &server.Component(), server.Port());
    } else {
        WaitForSignal();
    }
    server.Stop();
    return 0;
}
