#include "number_text.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ztr::math {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// The capacity leaves room for the terminator after the longest text.
void Terminate(std::to_chars_result result) {
    *result.ptr = '\0';
}

}  // namespace

void FormatFixed(double value, char (&text)[kNumberTextCapacity]) {
    Terminate(
        std::to_chars(text, text + kNumberTextCapacity - 1, value, std::chars_format::fixed, 6));
}

void FormatInt(int value, char (&text)[kNumberTextCapacity]) {
    Terminate(std::to_chars(text, text + kNumberTextCapacity - 1, value));
}

double ParseDouble(const char* text) {
    if (text == nullptr)
        return 0.0;
    const locale_t locale = CLocale();
    return locale != locale_t{} ? strtod_l(text, nullptr, locale) : std::strtod(text, nullptr);
}

int ParseInt(const char* text) {
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 - (*text - '0');
        if (value < INT_MIN) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    if (negative)
        return static_cast<int>(value);
    return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace ztr::math
