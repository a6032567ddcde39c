// The wizard's rules for what the developer types and ticks, and the marker and GUID texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newlib/c_text.h"
#include "newlib/guid_text.h"
#include "newlib/marker_text.h"
#include "newlib/wizard_rules.h"

namespace {

using namespace ztr::newlib;

TEST(NewLibRulesTest, ComponentNamesLoseBlanksAndPunctuation) {
    struct Case {
        std::string typed;
        std::string name;
        bool identifier;
    };
    const std::vector<Case> cases = {
        {"My Block", "My_Block", true},
        {"a.b-c(d)", "abcd", true},
        {"\\!\"$%&/()=?^'[+*]{}@#,;.:-|", "", false},              // only removed characters
        {"\xA3\xEC\xE8\xE9\xF2\xE7\xE0\xB0\xF9\xA7x", "x", true},  // the Windows-1252 ones
        {"2nd block", "2nd_block", false},                         // digit-led: no class name
        {"caf\xC3\xA9", "caf\xC3\xA9", false},                     // letters outside ASCII stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SanitizeComponentName(c.typed), c.name) << c.typed;
        EXPECT_EQ(IsIdentifier(SanitizeComponentName(c.typed)), c.identifier) << c.typed;
    }
    EXPECT_EQ(UpperCase("My_Block"), "MY_BLOCK");
}

TEST(NewLibRulesTest, ParameterFlagsJoinInTheDialogsOrder) {
    struct Case {
        CParamTicks ticks;
        std::string expression;
    };
    const std::vector<Case> cases = {
        {{false, false, false, false, false, false}, "0"},
        {{false, true, true, false, false, false}, " ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG"},
        {{true, true, false, true, true, true},
         "ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG | "
         "ZTRP_DISABLED_FLAG"},
        {{false, false, false, false, false, true}, " ZTRP_DISABLED_FLAG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParamFlagExpression(c.ticks), c.expression);
    }
    EXPECT_EQ(InputFlagExpression(true, true),
              "0| ZTRIF_REQUIRED_INITIALIZATION| ZTRIF_REQUIRED_EXECUTION");
    EXPECT_EQ(InputFlagExpression(false, false), "0");
}

TEST(NewLibRulesTest, ParameterKindsGiveCastMemberAndDefault) {
    struct Case {
        const char* type;
        const char* cast;
        const char* member;
        const char* emptyDefault;
    };
    const std::vector<Case> cases = {
        {"Integer", "ZTRP_INTEGER_CAST", "int", ""},
        {"Double", "ZTRP_DOUBLE_CAST", "double", ""},
        {"Boolean", "ZTRP_INTEGER_CAST", "BOOL", ""},
        {"String", "ZTRP_STRING_CAST", "CString", "Insert your default value"},
        {"File Name", "ZTRP_STRING_CAST", "CString", "Insert your default value"},
        {"Combo", "ZTRP_INTEGER_CAST", "int", ""},
        {"Command", "NONE", "Command", ""},
    };
    for (const Case& c : cases) {
        const CParamKind* kind = FindParamKind(c.type);
        ASSERT_NE(kind, nullptr) << c.type;
        const CParamEntry entry = MakeParamEntry(*kind, "my param", "", {}, "", "", {"a", "b"});
        EXPECT_EQ(entry.cast, c.cast) << c.type;
        EXPECT_EQ(entry.memberType, c.member) << c.type;
        EXPECT_EQ(entry.defaultValue, c.emptyDefault) << c.type;
        EXPECT_EQ(entry.name, "my_param");
        EXPECT_EQ(entry.labelCount, "2");
    }
    EXPECT_EQ(FindParamKind("Float"), nullptr);
}

TEST(NewLibRulesTest, OutputIndicesAreCheckedAgainstTheInputs) {
    struct Case {
        const char* any;
        const char* inPlace;
        std::string message;
        std::string outputClass;
        std::string inputClass;
        std::string inputIid;
    };
    const std::string scalar = "{44AFB1CB-88EF-4AD7-894E-DC44F59F33E2}";
    const std::string iid = "{DEE0EC69-7DE1-4CC6-B189-312119C56414}";
    const std::string other = "{26308782-5E70-436D-BCF5-65D12683A31B}";
    const std::vector<Case> cases = {
        {"-1", "-1", "", scalar, scalar, other},
        // Any index 0 with one input: that input takes any datatype and the output's interface.
        {"0", "-1", "", kNullClassId, kNullClassId, iid},
        {"-1", "0", "", kNullClassId, scalar, other},
        {"1", "-1", "Invalid  Any Index", scalar, scalar, other},
        // Refused after the any index changed the input, which keeps its change.
        {"0", "1", "Invalid  Inplace Index", kNullClassId, kNullClassId, iid},
        {"x", "-1", "", kNullClassId, kNullClassId, iid},  // no number counts as 0
    };
    for (const Case& c : cases) {
        CWizardData data;
        data.inputs.push_back({"In", scalar, "Scalar", other, "IDTString", "0"});
        COutputEntry output{"Out", scalar, "Scalar", iid, "IDTScalar", c.inPlace, c.any};
        EXPECT_EQ(ApplyOutputIndices(data, output), c.message) << c.any << "/" << c.inPlace;
        EXPECT_EQ(output.clsid, c.outputClass) << c.any << "/" << c.inPlace;
        EXPECT_EQ(data.inputs[0].clsid, c.inputClass) << c.any << "/" << c.inPlace;
        EXPECT_EQ(data.inputs[0].iid, c.inputIid) << c.any << "/" << c.inPlace;
    }
}

TEST(NewLibRulesTest, LibrariesJoinAlphabetically) {
    EXPECT_EQ(JoinLibraries({"Sound.Input", "Input.Sound", "Sound"}),
              "Input.Sound;Sound;Sound.Input");
    EXPECT_EQ(JoinLibraries({""}), "");
    EXPECT_EQ(JoinLibraries({}), "");
}

TEST(NewLibRulesTest, MarkersTakeValuesInFrontAndGo) {
    struct Case {
        std::string text;
        std::vector<std::string> values;
        std::string filled;
    };
    const std::string exactly20 = "abcdefghijklmnopqrst";
    const std::vector<Case> cases = {
        {"a<M>b", {"1"}, "a1b"},
        {"<M>|<M>", {"x"}, "x|x"},        // every occurrence
        {"<M>", {"1", "2", "3"}, "123"},  // in the order made
        {"[<M>]", {""}, "[]"},            // an empty value only removes the marker
        {"<M>", {exactly20}, exactly20},  // 20 and 21 characters whole
        {"<M>", {exactly20 + "u"}, exactly20 + "u"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        for (const std::string& value : c.values) {
            ReplaceMarker(text, "<M>", value);
        }
        DeleteMarker(text, "<M>");
        EXPECT_EQ(text, c.filled) << c.text;
    }
}

TEST(NewLibRulesTest, GuidTexts) {
    EXPECT_EQ(GuidInitializer("{DEE0EC69-7DE1-4CC6-B189-312119C56414}"),
              "0xDEE0EC69, 0x7DE1, 0x4CC6, { 0xB1, 0x89, 0x31, 0x21, 0x19, 0xC5, 0x64, 0x14} ");
    EXPECT_EQ(GuidInitializer("DEE0EC69-7DE1-4CC6-B189-312119C56414"),
              GuidInitializer("{DEE0EC69-7DE1-4CC6-B189-312119C56414}"));
    EXPECT_EQ(GuidInitializer("{not a guid}"), "");
    const std::string first = NewGuidText();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(first, NewGuidText());
    EXPECT_FALSE(GuidInitializer(first).empty());
}

TEST(NewLibRulesTest, TextsBecomeCStringsAndNumbersAreChecked) {
    EXPECT_EQ(CStringBody("say \"hi\"\\\n\tnow?"
                          "?="),
              "say \\\"hi\\\"\\\\\\n\\tnow?\\?"
              "=");
    for (const char* yes : {"0", "-12", "+7", "2147483647"}) {
        EXPECT_TRUE(IsIntegerText(yes)) << yes;
    }
    for (const char* no : {"", "-", "1.5", "2147483648", "0x10", "1 "}) {
        EXPECT_FALSE(IsIntegerText(no)) << no;
    }
    for (const char* yes : {"0", "-1.5", "2e3", "+.5"}) {
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    }
    for (const char* no : {"", "1,5", "nan", "1.5x"}) {
        EXPECT_FALSE(IsNumberText(no)) << no;
    }
}

}  // namespace
