// The changer's arithmetic on plain parameter records: the domain and the interval a derivation
// gives, the step rule, the compatibility test, and the number conversions of the controls.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "zontara/app/editor/param_changer_rules.h"

namespace {

ZTR_PARAM_INFO Param(ZTR_PARAM_TYPE type, DWORD dwFlags = 0, double dMin = 0.0, double dMax = 0.0,
                     int nOptions = 0) {
    ZTR_PARAM_INFO info{};
    info.type = type;
    info.dwFlags = dwFlags;
    info.dMin = dMin;
    info.dMax = dMax;
    info.iNumOptions = nOptions;
    return info;
}

constexpr DWORD kMin = ZTRP_HASMIN_FLAG;
constexpr DWORD kMax = ZTRP_HASMAX_FLAG;

struct DeriveCase {
    const char* name;
    std::vector<ZTR_PARAM_INFO> params;
    ztr::ChangerInterval before;
    ZTR_PARAM_CAST eCast;
    double dLow;
    double dHigh;
    double dStep;
};

TEST(ChangerRules, DerivationGivesTypeAndInterval) {
    const ztr::ChangerInterval fresh{0.0, 0.0, 1.0};
    const DeriveCase cases[] = {
        {"integer 1..10",
         {Param(ZTRP_INTEGER_PARAM, kMin | kMax, 1, 10)},
         fresh,
         ZTRP_INTEGER_CAST,
         1,
         10,
         1},
        {"double with only a minimum",
         {Param(ZTRP_DOUBLE_PARAM, kMin, 5, 0)},
         fresh,
         ZTRP_DOUBLE_CAST,
         5,
         105,
         1},
        {"double with only a maximum",
         {Param(ZTRP_DOUBLE_PARAM, kMax, 0, -20)},
         fresh,
         ZTRP_DOUBLE_CAST,
         -120,
         -20,
         1},
        {"string", {Param(ZTRP_STRING_PARAM)}, fresh, ZTRP_STRING_CAST, 0, 100, 1},
        {"no links", {}, fresh, ZTRP_NO_CAST, 0, 100, 1},
        {"command keeps no type", {Param(ZTRP_COMMAND_PARAM)}, fresh, ZTRP_NO_CAST, 0, 100, 1},
        {"boolean", {Param(ZTRP_BOOLEAN_PARAM)}, fresh, ZTRP_INTEGER_CAST, 0, 1, 1},
        {"combo of 4", {Param(ZTRP_COMBO_PARAM, 0, 0, 0, 4)}, fresh, ZTRP_INTEGER_CAST, 0, 3, 1},
        {"existing interval narrowed",
         {Param(ZTRP_INTEGER_PARAM, kMin | kMax, 20, 50)},
         {0, 100, 2},
         ZTRP_INTEGER_CAST,
         20,
         50,
         2},
        {"existing interval inside the domain",
         {Param(ZTRP_DOUBLE_PARAM, kMin | kMax, -5, 500)},
         {0, 100, 2},
         ZTRP_DOUBLE_CAST,
         0,
         100,
         2},
        {"intersection of two ranges, last typed link's cast",
         {Param(ZTRP_INTEGER_PARAM, kMin | kMax, 0, 50), Param(ZTRP_DOUBLE_PARAM, kMin, 10, 0),
          Param(ZTRP_COMMAND_PARAM)},
         fresh,
         ZTRP_DOUBLE_CAST,
         10,
         50,
         1},
        {"step 0 becomes a hundredth",
         {Param(ZTRP_INTEGER_PARAM, kMin | kMax, 0, 50)},
         {0, 0, 0},
         ZTRP_INTEGER_CAST,
         0,
         50,
         0.5},
    };
    for (const DeriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ztr::ChangerDomain domain;
        for (const ZTR_PARAM_INFO& info : c.params)
            ztr::AddToChangerDomain(domain, info);
        const ztr::ChangerInterval fitted = ztr::FitChangerInterval(c.before, domain);
        EXPECT_EQ(domain.eCast, c.eCast);
        EXPECT_EQ(fitted.dLow, c.dLow);
        EXPECT_EQ(fitted.dHigh, c.dHigh);
        EXPECT_EQ(fitted.dStep, c.dStep);
    }
}

TEST(ChangerRules, DomainWithoutBoundsIsTheWholeLine) {
    ztr::ChangerDomain domain;
    ztr::AddToChangerDomain(domain, Param(ZTRP_FILE_PARAM));
    EXPECT_EQ(domain.eCast, ZTRP_STRING_CAST);
    EXPECT_EQ(domain.dLow, -DBL_MAX);
    EXPECT_EQ(domain.dHigh, DBL_MAX);
    EXPECT_FALSE(domain.HasLow());
    EXPECT_FALSE(domain.HasHigh());
}

TEST(ChangerRules, StepRule) {
    EXPECT_EQ(ztr::ChangerStep(0, 50, 0.0), 0.5);
    EXPECT_EQ(ztr::ChangerStep(0, 50, -2.0), -2.0);
    EXPECT_EQ(ztr::ChangerStep(0, 50, 0.25), 0.25);
    EXPECT_EQ(ztr::ChangerStep(10, 10, 0.0), 0.0);
}

struct CompatCase {
    const char* name;
    ZTR_PARAM_CAST eValueType;
    ztr::ChangerInterval interval;
    ZTR_PARAM_INFO info;
    BOOL bExpected;
};

TEST(ChangerRules, CompatibilityByCastAndOverlap) {
    const ztr::ChangerInterval i0_100{0, 100, 1};
    const CompatCase cases[] = {
        {"overlapping range", ZTRP_INTEGER_CAST, i0_100,
         Param(ZTRP_INTEGER_PARAM, kMin | kMax, 20, 50), TRUE},
        {"disjoint range", ZTRP_INTEGER_CAST, i0_100,
         Param(ZTRP_INTEGER_PARAM, kMin | kMax, 200, 300), FALSE},
        {"touching range", ZTRP_INTEGER_CAST, i0_100,
         Param(ZTRP_INTEGER_PARAM, kMin | kMax, 100, 300), TRUE},
        {"only a minimum above", ZTRP_DOUBLE_CAST, i0_100, Param(ZTRP_DOUBLE_PARAM, kMin, 101, 0),
         FALSE},
        {"no bounds", ZTRP_INTEGER_CAST, i0_100, Param(ZTRP_INTEGER_PARAM), TRUE},
        {"no interval yet",
         ZTRP_INTEGER_CAST,
         {5, 5, 1},
         Param(ZTRP_INTEGER_PARAM, kMin | kMax, 200, 300),
         TRUE},
        {"double changer, integer parameter", ZTRP_DOUBLE_CAST, i0_100, Param(ZTRP_INTEGER_PARAM),
         FALSE},
        {"double changer, string parameter", ZTRP_DOUBLE_CAST, i0_100, Param(ZTRP_STRING_PARAM),
         FALSE},
        {"double changer, command parameter", ZTRP_DOUBLE_CAST, i0_100, Param(ZTRP_COMMAND_PARAM),
         TRUE},
        {"untyped changer takes a string", ZTRP_NO_CAST, i0_100, Param(ZTRP_STRING_PARAM), TRUE},
        {"boolean outside the interval",
         ZTRP_INTEGER_CAST,
         {2, 9, 1},
         Param(ZTRP_BOOLEAN_PARAM),
         FALSE},
    };
    for (const CompatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ztr::IsParamCompatible(c.eValueType, c.interval, c.info), c.bExpected);
    }
}

TEST(ChangerRules, TruncationSaturates) {
    const std::pair<double, int> cases[] = {
        {0.7, 0},        {9.9, 9},         {-0.7, 0},         {-9.9, -9},
        {1e10, INT_MAX}, {-1e10, INT_MIN}, {std::nan(""), 0}, {2147483647.0, INT_MAX},
    };
    for (const auto& [d, n] : cases) {
        SCOPED_TRACE(d);
        EXPECT_EQ(ztr::TruncateToInt(d), n);
    }
}

TEST(ChangerRules, NumbersParseAsTheCLibraryDoes) {
    struct Case {
        const char* text;
        int n;
        size_t nIntUsed;
        double d;
        size_t nDoubleUsed;
    };
    const Case cases[] = {
        {"12", 12, 2, 12.0, 2},
        {"12abc", 12, 2, 12.0, 2},
        {"12 ", 12, 2, 12.0, 2},
        {"  -7", -7, 4, -7.0, 4},
        {"0.95", 0, 1, 0.95, 4},
        {"1e3", 1, 1, 1000.0, 3},
        {"abc", 0, 0, 0.0, 0},
        {"", 0, 0, 0.0, 0},
        {"99999999999", INT_MAX, 11, 99999999999.0, 11},
        {"-99999999999", INT_MIN, 12, -99999999999.0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t nUsed = 99;
        EXPECT_EQ(ztr::ParseLong(c.text, &nUsed), c.n);
        EXPECT_EQ(nUsed, c.nIntUsed);
        EXPECT_EQ(ztr::ParseDouble(c.text, &nUsed), c.d);
        EXPECT_EQ(nUsed, c.nDoubleUsed);
    }
}

TEST(ChangerRules, GeneralFormat) {
    EXPECT_EQ(ztr::FormatG(1.0), "1");
    EXPECT_EQ(ztr::FormatG(1.5), "1.5");
    EXPECT_EQ(ztr::FormatG(0.1 * 3), "0.3");
    EXPECT_EQ(ztr::FormatG(-DBL_MAX), "-1.79769e+308");
    EXPECT_EQ(ztr::FormatG(1234567.0), "1.23457e+06");
}

}  // namespace
