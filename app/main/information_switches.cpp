#include "information_switches.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace ztr::app {

namespace {

constexpr const char* kUsage =
    "Usage: zontara [-Hidden] [-AutoStart] [-AutoQuit] [PATCH.ztr]\n"
    "       zontara --help | -h | -help | /? | --version\n"
    "\n"
    "Opens the patch (or the patches open at the last exit) in Zontara's main window.\n"
    "\n"
    "  -Hidden     keep the main window hidden; the message log goes to standard error\n"
    "  -AutoStart  lock and start the patch once it is open\n"
    "  -AutoQuit   end the program when the patch has been released\n"
    "  --help      print this text and exit (also -h, -help and /?)\n"
    "  --version   print the version and exit\n"
    "\n"
    "Switches start with - or /, ignore case and may be shortened (-auto is -AutoStart,\n"
    "-hi is -Hidden: a lone -h asks for this text).\n"
    "Without a display the program always runs hidden.\n"
    "Exit status: 0 for a normal run, 1 when start-up failed, 2 when an -AutoStart patch did\n"
    "not lock, run and release cleanly.\n";

// The ways people ask a program how to start it. A lone "h" would otherwise be the shortest
// -Hidden, which starts a program nobody sees and that never ends by itself.
bool AsksForHelp(std::string_view arg) {
    if (arg == "--help") {
        return true;
    }
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) {
        return false;
    }
    const std::string text(arg.substr(1));
    return text == "?" || strcasecmp(text.c_str(), "h") == 0 ||
           strcasecmp(text.c_str(), "help") == 0;
}

}  // namespace

std::optional<int> AnswerInformationSwitches(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (AsksForHelp(arg)) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("zontara %s\n", CZontaraApp::GetProductVersion().c_str());
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace ztr::app
