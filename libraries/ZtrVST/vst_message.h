// printf-style texts, and the message boxes the library shows while registering and loading
// plug-ins (without a display their text goes to the message log).
#pragma once

#include <cstdio>
#include <string>

#include "zontara/sdk/gui/sdk_message_box.h"

namespace ztr::vst {

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

template <class... Args>
void ShowMessage(const char* format, Args... args) {
    ZtrSdkMessageBox(Format(format, args...).c_str());
}

}  // namespace ztr::vst
