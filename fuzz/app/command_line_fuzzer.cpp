// Arbitrary arguments (the bytes split at NUL) into the program's two readings of its command
// line: its own switches and the class library's file and switches. Nothing may crash, and what
// they decide must hold together: Embedding implies Hidden, and a file named makes the documents
// open it unless a switch asked for another command.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zontara/app/shell/zontara_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"zontara"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    args.push_back(arg);
    const CAppSwitches switches = CZontaraApp::ParseSwitches(args);
    if (switches.bEmbedding && !switches.bHidden)
        std::abort();
    const CShellCommandInfo info = CZontaraApp::ParseShellCommand(args);
    if (!info.strFileName.empty() && info.nShellCommand == CShellCommandInfo::FileNew)
        std::abort();
    if (info.bShowSplash == (info.bRunEmbedded || info.bRunAutomated))
        std::abort();
    return 0;
}
