// How a parameter is shown: the bounds of its controls, its name with the unit, and its value as
// text by its type.
#include <gtest/gtest.h>

#include <string>

#include "instance_test_support.h"
#include "zontara/core/param_texts.h"

namespace insttest {
namespace {

ZTR_PARAM_INFO Info(ZTR_PARAM_TYPE type, DWORD flags = 0, double dMin = 0.0, double dMax = 0.0,
                    int nOptions = 0) {
    ZTR_PARAM_INFO info{};
    info.type = type;
    info.dwFlags = flags;
    info.dMin = dMin;
    info.dMax = dMax;
    info.iNumOptions = nOptions;
    return info;
}

TEST(ParamInfoBounds, ByType) {
    struct Case {
        const char* what;
        ZTR_PARAM_INFO info;
        BOOL hasMin, hasMax;
        double min, max;  // -99: left untouched
    };
    const Case cases[] = {
        {"integer with a minimum", Info(ZTRP_INTEGER_PARAM, ZTRP_HASMIN_FLAG, 2, 9), TRUE, FALSE, 2,
         -99},
        {"double with both", Info(ZTRP_DOUBLE_PARAM, ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG, -1, 1),
         TRUE, TRUE, -1, 1},
        {"double without flags", Info(ZTRP_DOUBLE_PARAM, 0, -1, 1), FALSE, FALSE, -99, -99},
        {"boolean", Info(ZTRP_BOOLEAN_PARAM), TRUE, TRUE, 0, 1},
        {"combo of three", Info(ZTRP_COMBO_PARAM, 0, 0, 0, 3), TRUE, TRUE, 0, 2},
        {"combo without options", Info(ZTRP_COMBO_PARAM), TRUE, TRUE, 0, 0},
        {"string", Info(ZTRP_STRING_PARAM, ZTRP_HASMIN_FLAG, 5, 6), FALSE, FALSE, -99, -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double dMin = -99;
        double dMax = -99;
        BOOL bHasMin = -1;
        BOOL bHasMax = -1;
        EXPECT_EQ(GetParamInfoBounds(c.info, &dMin, &dMax, &bHasMin, &bHasMax),
                  c.hasMin || c.hasMax);
        EXPECT_EQ(bHasMin, c.hasMin);
        EXPECT_EQ(bHasMax, c.hasMax);
        EXPECT_EQ(dMin, c.min);
        EXPECT_EQ(dMax, c.max);
    }
}

TEST(ParamName, UnitExceptForFiles) {
    char name[] = "Gain";
    char unit[] = "dB";
    ZTR_PARAM_INFO info = Info(ZTRP_DOUBLE_PARAM);
    info.pchName = name;
    EXPECT_EQ(FormatParamName(info), "Gain");
    info.pchUnit = unit;
    EXPECT_EQ(FormatParamName(info), "Gain (dB)");
    info.type = ZTRP_FILE_PARAM;
    EXPECT_EQ(FormatParamName(info), "Gain");
}

using ParamValueTextTest = InstanceTest;

TEST_F(ParamValueTextTest, ByType) {
    BlockRecipe recipe;
    recipe.active = true;
    recipe.params = {{"Int", nullptr, ZTRP_INTEGER_PARAM},
                     {"Dbl", nullptr, ZTRP_DOUBLE_PARAM},
                     {"On", nullptr, ZTRP_BOOLEAN_PARAM},
                     {"Off", nullptr, ZTRP_BOOLEAN_PARAM},
                     {"Mode", nullptr, ZTRP_COMBO_PARAM, 0, 0, 0, {"Linear", "Decibel"}},
                     {"Wild", nullptr, ZTRP_COMBO_PARAM, 0, 0, 0, {"Only"}},
                     {"Text", nullptr, ZTRP_STRING_PARAM},
                     {"Go", nullptr, ZTRP_COMMAND_PARAM},
                     {"Path", nullptr, ZTRP_FILE_PARAM},
                     {"Odd", nullptr, static_cast<ZTR_PARAM_TYPE>(42)}};
    recipe.values = {{0, {ZTRP_INTEGER_CAST, -3}},
                     {1, {ZTRP_DOUBLE_CAST, 0, 0.5}},
                     {2, {ZTRP_INTEGER_CAST, 2}},
                     {3, {ZTRP_INTEGER_CAST, 0}},
                     {4, {ZTRP_INTEGER_CAST, 1}},
                     {5, {ZTRP_INTEGER_CAST, 7}},  // an option the combo does not have
                     {6, {ZTRP_STRING_CAST, 0, 0.0, "abc"}},
                     {8, {ZTRP_STRING_CAST, 0, 0.0, "/tmp/x.wav"}}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    ASSERT_EQ(pInstance->SetParam(10 + kSystemParamLabel, Str("Mixer")), S_OK);

    struct Case {
        int ID;
        const char* type;
        const char* value;
    };
    const Case cases[] = {
        {0, "Integer", "-3"},
        {1, "Double", "0.5"},
        {2, "Boolean", "True"},
        {3, "Boolean", "False"},
        {4, "Combo", "Decibel"},
        {5, "Combo", ""},
        {6, "String", "\"abc\""},
        {7, "Command", ""},
        {8, "FileName", "\"/tmp/x.wav\""},
        {9, "undefined!", "unchanged"},
        {10 + kSystemParamRate, "Combo", "NORMAL"},
        {10 + kSystemParamActivation, "Command", ""},
        {10 + kSystemParamLabel, "String", "\"Mixer\""},
        {10 + kSystemParamShowInList, "Boolean", "True"},
        {99, "GetParam failed", "GetParam failed"},
    };
    for (const Case& c : cases) {
        std::string strType = "unchanged";
        std::string strValue = "unchanged";
        FormatParamValue(pInstance, c.ID, &strType, &strValue);
        EXPECT_EQ(strType, c.type) << c.ID;
        EXPECT_EQ(strValue, c.value) << c.ID;
    }
    Delete(pInstance);
}

}  // namespace
}  // namespace insttest
