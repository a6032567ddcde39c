// printf-style texts, the registry texts the library reads, and the notices it shows while
// registering and loading plug-ins (without a display they go to the message log).
#pragma once

#include <cstdio>
#include <string>

namespace ztr::freeframe {

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// The string value `valueName` (NULL: the default value) of HKEY_CLASSES_ROOT\key, up to 1024
// characters; empty when the key or value is missing or not a string.
std::string ClassesText(const std::string& key, const char* valueName = nullptr);

// A notice with the information icon and no owner.
void ShowNotice(const std::string& text);

}  // namespace ztr::freeframe
