// Numbers and dates in the forms the log files have always had, which the Windows C runtime
// wrote: "%g" with at least three exponent digits, and "%#c" as the long date and time.
// Always in the C locale.
#pragma once

#include <locale.h>

#include <ctime>
#include <string>

namespace ztr::math {

// The C locale for this thread while it lives, whatever the process locale (Qt sets it from the
// environment): the decimal point is always ".".
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale();
    locale_t m_previous;
};

// printf's "%g" of value, its exponent widened to three digits ("1e+010", "2.5e-005").
std::string FormatGeneral(double value);

// "Tuesday, March 14, 1995, 12:41:29": weekday, month, day without a leading zero, year, and the
// 24-hour time.
std::string FormatLongDateTime(const std::tm& time);

}  // namespace ztr::math
