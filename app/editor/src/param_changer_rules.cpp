#include "zontara/app/editor/param_changer_rules.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "zontara/app/shell/source_version.h"
#include "zontara/core/param_texts.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

namespace ztr {

void AddToChangerDomain(ChangerDomain& domain, const ZTR_PARAM_INFO& info) {
    const ZTR_PARAM_CAST eCast = ParamTypeToCast(info.type);
    if (eCast != ZTRP_NO_CAST) {
        domain.eCast = eCast;
    }
    double dMin = 0.0;
    double dMax = 0.0;
    BOOL bHasMin = FALSE;
    BOOL bHasMax = FALSE;
    if (!GetParamInfoBounds(info, &dMin, &dMax, &bHasMin, &bHasMax)) {
        return;
    }
    if (bHasMin && dMin > domain.dLow) {
        domain.dLow = dMin;
    }
    if (bHasMax && dMax < domain.dHigh) {
        domain.dHigh = dMax;
    }
}

ChangerInterval FitChangerInterval(const ChangerInterval& interval, const ChangerDomain& domain) {
    ChangerInterval fitted = interval;
    if (interval.dLow != interval.dHigh) {
        if (domain.HasLow()) {
            fitted.dLow = std::max(interval.dLow, domain.dLow);
        }
        if (domain.HasHigh()) {
            fitted.dHigh = std::min(interval.dHigh, domain.dHigh);
        }
        return fitted;
    }
    if (domain.HasLow() && domain.HasHigh()) {
        fitted.dLow = domain.dLow;
        fitted.dHigh = domain.dHigh;
    } else if (domain.HasLow()) {
        fitted.dLow = domain.dLow;
        fitted.dHigh = domain.dLow + 100.0;
    } else if (domain.HasHigh()) {
        fitted.dLow = domain.dHigh - 100.0;
        fitted.dHigh = domain.dHigh;
    } else {
        fitted.dLow = 0.0;
        fitted.dHigh = 100.0;
    }
    fitted.dStep = ChangerStep(fitted.dLow, fitted.dHigh, interval.dStep);
    return fitted;
}

double ChangerStep(double dLow, double dHigh, double dStep) {
    return dStep == 0.0 ? (dHigh - dLow) * 0.01 : dStep;
}

BOOL IsParamCompatible(ZTR_PARAM_CAST eValueType, const ChangerInterval& interval,
                       const ZTR_PARAM_INFO& info) {
    const ZTR_PARAM_CAST eCast = ParamTypeToCast(info.type);
    if (eValueType != ZTRP_NO_CAST && eCast != ZTRP_NO_CAST && eCast != eValueType) {
        return FALSE;
    }
    double dMin = 0.0;
    double dMax = 0.0;
    BOOL bHasMin = FALSE;
    BOOL bHasMax = FALSE;
    if (!GetParamInfoBounds(info, &dMin, &dMax, &bHasMin, &bHasMax)) {
        return TRUE;
    }
    if (interval.dLow == interval.dHigh) {
        return TRUE;
    }
    const double dLow = bHasMin ? std::max(interval.dLow, dMin) : interval.dLow;
    const double dHigh = bHasMax ? std::min(interval.dHigh, dMax) : interval.dHigh;
    return dLow > dHigh ? FALSE : TRUE;
}

}  // namespace ztr

namespace ztr {

int TruncateToInt(double dValue) {
    if (std::isnan(dValue)) {
        return 0;
    }
    if (dValue >= 2147483647.0) {
        return INT_MAX;
    }
    if (dValue <= -2147483648.0) {
        return INT_MIN;
    }
    return static_cast<int>(dValue);
}

std::string FormatG(double dValue) {
    return CParamValue(dValue).ToString();
}

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

int ParseLong(const std::string& strText, size_t* pnUsed) {
    const char* const pszStart = strText.c_str();
    char* pszEnd = nullptr;
    const long long n = strtoll_l(pszStart, &pszEnd, 10, CLocale());
    *pnUsed = static_cast<size_t>(pszEnd - pszStart);
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

double ParseDouble(const std::string& strText, size_t* pnUsed) {
    const char* const pszStart = strText.c_str();
    char* pszEnd = nullptr;
    const double d = strtod_l(pszStart, &pszEnd, CLocale());
    *pnUsed = static_cast<size_t>(pszEnd - pszStart);
    return d;
}

}  // namespace ztr
