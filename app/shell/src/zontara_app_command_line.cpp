// The command line: the program's own switches, and the class library's reading of what is left
// (a file to open and its own switches).
#include <strings.h>

#include <array>
#include <filesystem>

#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

bool IsSwitch(const std::string& arg) {
    return !arg.empty() && (arg[0] == '-' || arg[0] == '/');
}

// An absolute path starts with the switches' second introducer; a path has a further slash, which
// no switch has.
bool IsDocumentSwitch(const std::string& arg) {
    return IsSwitch(arg) && (arg[0] == '-' || arg.find('/', 1) == std::string::npos);
}

bool EqualsNoCase(const std::string& text, const char* name) {
    return strcasecmp(text.c_str(), name) == 0;
}

}  // namespace

CAppSwitches CZontaraApp::ParseSwitches(const std::vector<std::string>& args) {
    // The order decides ambiguous prefixes: "/Auto" is AutoStart, a lone "-" too.
    static constexpr std::array<const char*, 6> kNames = {"AutoStart", "AutoQuit",    "Hidden",
                                                          "RegServer", "UnregServer", "Embedding"};
    CAppSwitches switches;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!IsSwitch(args[i])) {
            continue;
        }
        const std::string text = args[i].substr(1);
        for (std::size_t s = 0; s < kNames.size(); ++s) {
            // The switch text must be a prefix of the name: a longer text matches nothing.
            if (strncasecmp(text.c_str(), kNames[s], text.size()) != 0 ||
                text.size() > std::char_traits<char>::length(kNames[s])) {
                continue;
            }
            switch (s) {
                case 0:
                    switches.bAutoStart = TRUE;
                    break;
                case 1:
                    switches.bAutoQuit = TRUE;
                    break;
                case 2:
                    switches.bHidden = TRUE;
                    break;
                case 3:
                    switches.bRegServer = TRUE;
                    break;
                case 4:
                    switches.bUnregServer = TRUE;
                    break;
                default:
                    switches.bEmbedding = TRUE;
                    switches.bHidden = TRUE;
                    break;
            }
            break;
        }
    }
    return switches;
}

void CZontaraApp::ParseOwnCommandLine() {
    m_switches = ParseSwitches(m_args);
}

CShellCommandInfo CZontaraApp::ParseShellCommand(const std::vector<std::string>& args) {
    CShellCommandInfo info;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsDocumentSwitch(arg)) {
            const std::string flag = arg.substr(1);
            if (EqualsNoCase(flag, "pt")) {
                info.nShellCommand = CShellCommandInfo::FilePrintTo;
            } else if (EqualsNoCase(flag, "p")) {
                info.nShellCommand = CShellCommandInfo::FilePrint;
            } else if (EqualsNoCase(flag, "Unregister") || EqualsNoCase(flag, "Unregserver")) {
                info.nShellCommand = CShellCommandInfo::AppUnregister;
            } else if (EqualsNoCase(flag, "dde")) {
                info.nShellCommand = CShellCommandInfo::FileDDE;
            } else if (EqualsNoCase(flag, "Embedding")) {
                info.bRunEmbedded = TRUE;
                info.bShowSplash = FALSE;
            } else if (EqualsNoCase(flag, "Automation")) {
                info.bRunAutomated = TRUE;
                info.bShowSplash = FALSE;
            }
            // Every other switch is the program's own or unknown: not the class library's.
            continue;
        }
        // The first plain argument is the file; the printer may follow it (its driver and port
        // are the system's business).
        if (info.strFileName.empty()) {
            info.strFileName = arg;
        } else if (info.strPrinterName.empty()) {
            info.strPrinterName = arg;
        }
    }
    if (!info.strFileName.empty() && info.nShellCommand == CShellCommandInfo::FileNew) {
        info.nShellCommand = CShellCommandInfo::FileOpen;
    }
    // A start by COM activation makes no empty document.
    if ((info.bRunEmbedded || info.bRunAutomated) &&
        info.nShellCommand == CShellCommandInfo::FileNew) {
        info.nShellCommand = CShellCommandInfo::FileNothing;
    }
    info.bShowSplash = !info.bRunEmbedded && !info.bRunAutomated;
    return info;
}

CShellCommandInfo CZontaraApp::ParseStartCommand() const {
    CShellCommandInfo info = ParseShellCommand(m_args);
    if (!info.strFileName.empty()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(info.strFileName, error);
        if (!error) {
            info.strFileName = path.string();
        }
    }
    return info;
}
