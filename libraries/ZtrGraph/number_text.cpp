#include "number_text.h"

#include <charconv>

std::string GText(double value) {
    char text[64];
    // to_chars with a precision formats as "%.6g" in the C locale does.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}
