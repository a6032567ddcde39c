#include "sdk_notice.h"

#include <csignal>
#include <cstdio>

namespace ztr::sdk {

void ShowMessage(LPCSTR text) {
    std::fprintf(stderr, "%s\n", text);
}

int AssertFailedLine(LPCSTR file, int line, LPCSTR message) {
    std::fprintf(stderr, "Block Assertion Failed! %s(%d):\n%s\n", file, line, message);
    return 0;
}

void BreakIntoDebugger() {
    std::raise(SIGTRAP);
}

}  // namespace ztr::sdk
