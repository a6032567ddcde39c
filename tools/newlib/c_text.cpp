#include "c_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace ztr::newlib {

std::string CStringBody(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char octal[8];
                    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                    out += octal;
                } else if (c == '?' && !out.empty() && out.back() == '?') {
                    out += "\\?";  // no trigraph
                } else {
                    out += c;
                }
        }
    }
    return out;
}

bool IsIntegerText(const std::string& text) {
    std::size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at == text.size() || text.size() - at > 10) {
        return false;
    }
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') {
            return false;
        }
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= -2147483648LL && value <= 2147483647LL;
}

bool IsNumberText(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return false;
        }
    }
    // from_chars, not strtod: the C locale's point whatever the user's locale.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace ztr::newlib
