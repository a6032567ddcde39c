// zontara-castd: the multicast daemon. It keeps the groups that the multicast blocks of patches
// on any machine write to and read from, and serves them over its own TCP protocol, on the
// loopback address unless told otherwise:
//
//     zontara-castd [--port N] [--listen ADDRESS --allow ADDRESS[,ADDRESS...]]
//
// On another address than loopback only the peers named by --allow (and loopback ones) are
// served. With a desktop it shows a tray icon whose menu ends it; otherwise SIGTERM or SIGINT do.
#include <signal.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QSystemTrayIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "cast_server.h"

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

int RunWithTrayIcon(int argc, char** argv) {
    QApplication application(argc, argv);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return -1;
    }
    QSystemTrayIcon tray(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
    tray.setToolTip(QStringLiteral("zontara-castd"));
    QMenu menu;
    QObject::connect(menu.addAction(QStringLiteral("Exit")), &QAction::triggered, &application,
                     &QApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();
    tray.showMessage(QStringLiteral("Zontara Status"), QStringLiteral("Not connected"),
                     QSystemTrayIcon::Information, 20000);
    return QApplication::exec();
}

void WaitForSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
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
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    ztr::cast::CCastServer server(settings);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "zontara-castd: cannot listen on %s:%d: %s\n", settings.listen.c_str(),
                     settings.port, error.c_str());
        return 1;
    }
    std::fprintf(stderr, "zontara-castd: listening on %s:%d\n", settings.listen.c_str(),
                 server.Port());
    std::fflush(stderr);
    if (!HasDesktop() || RunWithTrayIcon(argc, argv) < 0) {
        WaitForSignal();
    }
    server.Stop();
    return 0;
}
