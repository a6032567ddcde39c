#include "zontara/sdk/gui/assertion_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gui/message_box.h"
#include "platform/module.h"

namespace {

constexpr const char kCaption[] = "Block Assertion Failed!";
constexpr const char kFormat[] = "Module: %s\nFile:   %s\nLine:   %d\n\n%s\n\n%s\n%s\n";
constexpr const char kBuggyBlock[] = "This assertion is caused by a buggy Zontara block.";
constexpr const char kPressRetry[] = "\n(Press Retry to debug)";
constexpr const char kUnknownApplication[] = "<unknown application>";
// The text buffer, terminating zero included.
constexpr std::size_t kTextCapacity = 520;

LPCSTR AfterLast(LPCSTR text, char separator) {
    const char* found = std::strrchr(text, separator);
    return found != nullptr ? found + 1 : text;
}

}  // namespace

namespace ztr::sdk::gui {

LPCSTR BareFileName(LPCSTR path) {
    if (path == nullptr) {
        return "";
    }
    return AfterLast(AfterLast(AfterLast(path, ':'), '/'), '\\');
}

std::string AssertionText(LPCSTR module, LPCSTR file, int line, LPCSTR message) {
    char text[kTextCapacity];
    std::snprintf(text, sizeof text, kFormat, module != nullptr ? module : kUnknownApplication,
                  BareFileName(file), line, message != nullptr ? message : "", kBuggyBlock,
                  kPressRetry);
    return text;
}

std::string ThisLibraryName() {
    // This file is linked into each library, so the address of its own code names the library.
    char path[4096];
    const HMODULE module = ZTR_THIS_MODULE();
    const DWORD length = GetModuleFileName(module, path, sizeof path);
    if (module == nullptr || length == 0 || length >= sizeof path) {
        return kUnknownApplication;
    }
    std::string name = AfterLast(path, '/');
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name.empty() ? kUnknownApplication : name;
}

}  // namespace ztr::sdk::gui

int ZtrAssertionBox(LPCSTR file, int line, LPCSTR message) {
    const std::string text =
        ztr::sdk::gui::AssertionText(ztr::sdk::gui::ThisLibraryName().c_str(), file, line, message);
    const int answer =
        MessageBox(nullptr, text.c_str(), kCaption,
                   MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
    if (answer == IDABORT) {
        std::abort();
    }
    return answer == IDRETRY ? 1 : 0;
}
