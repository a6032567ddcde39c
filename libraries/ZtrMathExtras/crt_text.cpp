#include "crt_text.h"

#include <locale.h>

#include <cstdio>

namespace ztr::math {

namespace {

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

}  // namespace

CLocaleScope::CLocaleScope() : m_previous(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() {
    uselocale(m_previous);
}

locale_t CLocaleScope::CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

std::string FormatGeneral(double value) {
    char text[64];
    {
        CLocaleScope cLocale;
        std::snprintf(text, sizeof text, "%g", value);
    }
    std::string result = text;
    const std::size_t e = result.find('e');
    if (e == std::string::npos) {
        return result;
    }
    // "e+NN" has a sign after the e; pad its digits to three.
    const std::size_t digits = e + 2;
    const std::size_t count = result.size() - digits;
    if (count < 3) {
        result.insert(digits, 3 - count, '0');
    }
    return result;
}

std::string FormatLongDateTime(const std::tm& time) {
    char text[96];
    const int weekday = time.tm_wday >= 0 && time.tm_wday < 7 ? time.tm_wday : 0;
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    std::snprintf(text, sizeof text, "%s, %s %d, %d, %02d:%02d:%02d", kWeekdays[weekday],
                  kMonths[month], time.tm_mday, time.tm_year + 1900, time.tm_hour, time.tm_min,
                  time.tm_sec);
    return text;
}

}  // namespace ztr::math
