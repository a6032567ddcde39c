// The main program. Without a display it runs hidden on Qt's offscreen platform: the patches open,
// lock and run all the same, and the message log goes to standard error.
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "information_switches.h"
#include "session_leaver.h"
#include "zontara/app/shell/crash_report.h"
#include "zontara/app/shell/deferred_icon.h"
#include "zontara/app/shell/font_warm_up.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

bool HasDisplayServer() {
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    if (pszPlatform != nullptr && pszPlatform[0] != '\0') {
        const std::string strPlatform = pszPlatform;
        return strPlatform.rfind("offscreen", 0) != 0 && strPlatform.rfind("minimal", 0) != 0;
    }
    const char* pszDisplay = std::getenv("DISPLAY");
    const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
    return (pszDisplay != nullptr && pszDisplay[0] != '\0') ||
           (pszWayland != nullptr && pszWayland[0] != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    CZontaraApp::PrepareSignalsAtStart();
    if (const std::optional<int> nAnswered = ztr::app::AnswerInformationSwitches(argc, argv))
        return *nAnswered;
    const bool bDisplay = HasDisplayServer();
    CrashReport::InstallBesideProgram(bDisplay);
    // Read while Qt, the kernel and the settings load; awaited before any text is measured.
    ztr::CFontWarmUp fontWarmUp;
    if (!bDisplay) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    // The run ends when the main frame's close goes through, not when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The same style, with its standard icons read from their files only when first drawn.
    ztr::UseDeferredIconStyle();

    std::vector<std::string> args(argv, argv + argc);
    if (!bDisplay) {
        // Nobody could see a window or answer a question.
        args.emplace_back("-Hidden");
    }
    int nStatus = 0;
    {
        CZontaraApp app(std::move(args));
        app.SetSessionLeaver(ztr::app::LeaveSessionThroughLogind);
        app.SetBeforeFirstText([&fontWarmUp] { fontWarmUp.Await(); });
        nStatus = app.Run();
    }
    // Qt's font database frees the font configuration with the application: a read still running
    // then would work on freed memory, and a run that never measured a text never waited for it.
    fontWarmUp.Await();
    return nStatus;
}
