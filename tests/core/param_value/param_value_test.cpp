#include "zontara/core/param_value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(ParamValue, StartsUndefinedAndShowsAsEmptyText) {
    CParamValue value;
    EXPECT_EQ(value.GetType(), ZTRP_NO_CAST);
    EXPECT_EQ(value.ToString(), "");
}

TEST(ParamValue, ToStringFormatsLikeTheCRuntime) {
    struct Case {
        CParamValue value;
        const char* text;
    };
    const Case cases[] = {
        {CParamValue(0.5), "0.5"},
        {CParamValue(-3), "-3"},
        {CParamValue(-2147483647 - 1), "-2147483648"},
        {CParamValue(100000.0), "100000"},
        {CParamValue(1234567.0), "1.23457e+06"},
        {CParamValue(0.0001), "0.0001"},
        {CParamValue(0.00001), "1e-05"},
        {CParamValue(1e20), "1e+20"},
        {CParamValue(-0.0), "-0"},
        {CParamValue(std::string("as is 0.5")), "as is 0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(ParamValue, ToStringUsesAPointWhateverTheProcessLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"};
    const char* found = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    char shown[32];
    std::snprintf(shown, sizeof(shown), "%g", 0.5);
    const bool commaLocale = std::strcmp(shown, "0,5") == 0;
    const std::string text = CParamValue(0.5).ToString();
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(commaLocale) << found << " does not use a decimal comma";
    EXPECT_EQ(text, "0.5");
}

TEST(ParamValue, ANewTypeLeavesTheOtherMembersAlone) {
    CParamValue value(std::string("old text"));
    value = CParamValue(12);
    EXPECT_EQ(value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(value.ToString(), "12");
    EXPECT_EQ(value.GetString(), "old text");

    value.SetDouble(1.5);
    value.SetInt(4);
    EXPECT_EQ(value.GetDouble(), 1.5);
    EXPECT_EQ(value.GetString(), "old text");
}

TEST(ParamValue, AssignFromTakesTheMemberTheCastNames) {
    ZTR_PARAM_VALUE record{};
    CParamValue value(std::string("previous"));

    record.castType = ZTRP_INTEGER_CAST;
    record.value.i = -7;
    value.AssignFrom(record);
    EXPECT_EQ(value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(value.GetInt(), -7);

    record.castType = ZTRP_DOUBLE_CAST;
    record.value.d = 3.25;
    value.AssignFrom(record);
    EXPECT_EQ(value.GetDouble(), 3.25);
    EXPECT_EQ(value.GetInt(), -7);

    char text[] = "copied";
    record.castType = ZTRP_STRING_CAST;
    record.value.pch = text;
    value.AssignFrom(record);
    text[0] = 'X';  // the value owns a copy
    EXPECT_EQ(value.GetString(), "copied");

    record.value.pch = nullptr;
    value.AssignFrom(record);
    EXPECT_EQ(value.GetType(), ZTRP_STRING_CAST);
    EXPECT_EQ(value.GetString(), "");
}

TEST(ParamValue, AssignFromWithNoCastMakesTheValueUndefinedAndKeepsTheMembers) {
    CParamValue value(8);
    value.SetString("kept");
    value.SetInt(8);
    ZTR_PARAM_VALUE record{};
    record.castType = ZTRP_NO_CAST;
    record.value.i = 99;
    value.AssignFrom(record);
    EXPECT_EQ(value.GetType(), ZTRP_NO_CAST);
    EXPECT_EQ(value.ToString(), "");
    EXPECT_EQ(value.GetInt(), 8);
    EXPECT_EQ(value.GetString(), "kept");
}

TEST(ParamValue, AssignToFillsTheRecordForABlock) {
    ZTR_PARAM_VALUE record;
    std::memset(&record, 0xAB, sizeof(record));

    const CParamValue text(std::string("file.wav"));
    text.AssignTo(record);
    EXPECT_EQ(record.castType, ZTRP_STRING_CAST);
    EXPECT_STREQ(record.value.pch, "file.wav");
    EXPECT_EQ(record.dwTimeStamp, 0u);
    EXPECT_EQ(record.dwReserved, 0u);

    CParamValue(-5).AssignTo(record);
    EXPECT_EQ(record.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(record.value.i, -5);

    CParamValue(0.75).AssignTo(record);
    EXPECT_EQ(record.castType, ZTRP_DOUBLE_CAST);
    EXPECT_EQ(record.value.d, 0.75);

    CParamValue().AssignTo(record);
    EXPECT_EQ(record.castType, ZTRP_NO_CAST);

    // Round trip through the record.
    const CParamValue source(std::string("round"));
    source.AssignTo(record);
    CParamValue back;
    back.AssignFrom(record);
    EXPECT_EQ(back.GetString(), "round");
}

}  // namespace
