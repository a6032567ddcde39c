// Texts and numbers as they go into generated C++ source.
#pragma once

#include <string>

namespace ztr::newlib {

// The text as the body of a C string literal: quotes, backslashes and control characters escaped,
// so that whatever the developer typed compiles and reads back as typed.
std::string CStringBody(const std::string& text);
bool IsIntegerText(const std::string& text);
bool IsNumberText(const std::string& text);

}  // namespace ztr::newlib
