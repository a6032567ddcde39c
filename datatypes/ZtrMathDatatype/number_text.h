// Numbers to and from the texts of parameter values, always in the C locale whatever the
// process locale (Qt sets it from the environment, and a decimal comma must never reach a patch).
#pragma once

#include <cstddef>

namespace ztr::math {

// Room for the longest text FormatFixed writes: "-" and the 309 integer digits of the largest
// double, the point, six decimals and the terminator.
inline constexpr std::size_t kNumberTextCapacity = 320;

// printf's "%f": six decimals ("-2.750000", "inf", "nan").
void FormatFixed(double value, char (&text)[kNumberTextCapacity]);
// printf's "%d".
void FormatInt(int value, char (&text)[kNumberTextCapacity]);

// The C library's atof: leading blanks, then the longest prefix that reads as a number (decimal
// or hexadecimal, "inf", "nan"); 0 when there is none.
double ParseDouble(const char* text);
// The C library's atoi: leading blanks, an optional sign, decimal digits; 0 when there are none.
// A value beyond int's range gives INT_MAX or INT_MIN.
int ParseInt(const char* text);

// A double truncated toward zero. A value beyond int's range gives INT_MAX or INT_MIN, NaN 0: a
// plain conversion of those would be undefined.
int TruncateToInt(double value);

}  // namespace ztr::math
