// The arithmetic of parameter changers, apart from the objects so that it can be checked with
// plain parameter records: the domain the linked parameters declare, fitting the changer's
// interval into it, the step rule, and whether a parameter may be driven by a changer.
#pragma once

#include <cfloat>
#include <string>

#include "platform/types.h"
#include "zontara/param.h"

namespace ztr {

// What the linked parameters declare: the value cast of the last typed one, and the intersection
// of their declared ranges (-DBL_MAX and DBL_MAX where none declares a bound).
struct ChangerDomain {
    ZTR_PARAM_CAST eCast = ZTRP_NO_CAST;
    double dLow = -DBL_MAX;
    double dHigh = DBL_MAX;

    bool HasLow() const { return dLow != -DBL_MAX; }
    bool HasHigh() const { return dHigh != DBL_MAX; }
};

// Takes one more linked parameter into the domain.
void AddToChangerDomain(ChangerDomain& domain, const ZTR_PARAM_INFO& info);

// A changer's interval and step.
struct ChangerInterval {
    double dLow = 0.0;
    double dHigh = 0.0;
    double dStep = 1.0;
};

// The interval after a derivation. An existing interval (low differs from high) is narrowed to
// the domain's bounds; otherwise a new one is made from the domain (both bounds; a lower bound
// and 100 above it; 100 below an upper bound; 0 to 100), its step passed through ChangerStep.
ChangerInterval FitChangerInterval(const ChangerInterval& interval, const ChangerDomain& domain);

// The step stored for an interval: unchanged, except exactly 0, which becomes a hundredth of the
// interval.
double ChangerStep(double dLow, double dHigh, double dStep);

// Whether a changer of the value cast and interval may drive the parameter: the casts agree
// (or either is none), and the parameter's declared range overlaps the interval (a parameter
// without bounds, or a changer without an interval, always does).
BOOL IsParamCompatible(ZTR_PARAM_CAST eValueType, const ChangerInterval& interval,
                       const ZTR_PARAM_INFO& info);

// A double truncated toward zero to a 32-bit integer, saturating at the integer's limits (NaN
// gives 0), so that a huge interval or a crafted file never converts out of range.
int TruncateToInt(double dValue);

// The general format of printf ("%g"), with '.' whatever the process's locale.
std::string FormatG(double dValue);

// strtol in base 10 and strtod as in the C locale: the number at the start of the text (after
// leading white space) and the number of characters it took (0 when there is none). The integer
// saturates at the 32-bit limits as the 32-bit C library's does.
int ParseLong(const std::string& strText, size_t* pnUsed);
double ParseDouble(const std::string& strText, size_t* pnUsed);

}  // namespace ztr
