// ztr-crash-report <report path> <pid> <tid> <signal> <signal code> <fault address, hex>
//                  <show dialog 0|1> <registers, hex, comma-separated> [<exception text>]
//
// Started by the crash handler of a program that is dying (its thread waits for this process).
// Appends the report, then, when asked and a display is there, tells the user in a dialog.
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crash_dialog.h"
#include "crash_dump.h"

namespace {

bool HasDisplay() {
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    if (pszPlatform != nullptr && (std::strncmp(pszPlatform, "offscreen", 9) == 0 ||
                                   std::strncmp(pszPlatform, "minimal", 7) == 0)) {
        return false;
    }
    const char* pszDisplay = std::getenv("DISPLAY");
    const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
    return (pszDisplay && *pszDisplay) || (pszWayland && *pszWayland);
}

void ShowDialog(int argc, char** argv, const std::string& strPath, const std::string& strError) {
    QApplication application(argc, argv);
    QDialog dialog;
    BuildCrashDialog(dialog, strPath, strError);
    dialog.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 9) {
        return 2;
    }
    CCrashInfo info;
    const std::string strPath = argv[1];
    info.pid = static_cast<pid_t>(std::strtol(argv[2], nullptr, 10));
    info.tid = static_cast<pid_t>(std::strtol(argv[3], nullptr, 10));
    info.nSignal = static_cast<int>(std::strtol(argv[4], nullptr, 10));
    info.nSignalCode = static_cast<int>(std::strtol(argv[5], nullptr, 10));
    info.faultAddress = std::strtoull(argv[6], nullptr, 16);
    const bool bDialog = argv[7][0] == '1';
    const char* p = argv[8];
    for (auto& value : info.registers) {
        char* pEnd = nullptr;
        value = std::strtoull(p, &pEnd, 16);
        p = (*pEnd == ',') ? pEnd + 1 : pEnd;
    }
    info.pszExceptionText = argc > 9 ? argv[9] : nullptr;
    // The stacks are read while the process is still stopped in its handler; the user is told
    // after, so that the report exists however the dialog ends.
    std::string strError;
    const bool bWritten = WriteCrashReport(strPath, info, &strError);
    if (!bWritten) {
        std::fprintf(stderr, "ztr-crash-report: no report was written: %s\n", strError.c_str());
    }
    if (bDialog && HasDisplay()) {
        ShowDialog(1, argv, strPath,
                   bWritten ? std::string() : (strError.empty() ? "unknown error" : strError));
    }
    return bWritten ? 0 : 1;
}
