// "FromScalar", "ToScalar", "Concatenate" and "RemoveSpaces" with their exact texts.
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::GenericHost;
using gentest::Ptr;
using gentest::ScalarInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

Ptr<IDTScalar> Scalar(IZontaraDatatype* object) {
    return dttest::Query<IDTScalar>(object, IID_IDTScalar);
}

struct FromScalarCase {
    bool isFloat;
    double value;  // an integer case uses its integer part
    bool valid;
    int fixed;
    int digits;
    int base;
    const char* text;
};

TEST(FromScalar, FormatsAsItsParametersSay) {
    const FromScalarCase cases[] = {
        {false, 255, true, 0, 2, 1, "0x000000FF"},
        {false, -42, true, 0, 2, 0, "-42"},
        {false, 7, true, 1, 5, 0, "7"},  // decimals do not apply to integers
        {true, 3.14159, true, 1, 3, 0, "3.142"},
        {true, 3.14159, true, 0, 3, 0, "3.14159"},
        {true, 1e20, true, 0, 2, 1, "1e+20"},  // the base does not apply to reals
        {true, 2.25, true, 1, 0, 0, "2"},
        {true, 2.25, true, 1, -3, 0, "2"},  // a negative count means no decimals
        {true, 2.5, false, 0, 2, 0, "Invalid"},
        {false, 1, false, 0, 2, 1, "Invalid"},
    };
    for (const FromScalarCase& c : cases) {
        SCOPED_TRACE(c.text);
        GenericHost host(CLSID_GenericFromScalar);
        host.SetInt(0, c.fixed);
        host.SetInt(1, c.digits);
        host.SetInt(2, c.base);
        host.Connect();
        Ptr<IDTScalar> in =
            Scalar(host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(c.isFloat)));
        ASSERT_EQ(host.Init(), S_OK);
        if (c.isFloat)
            in->SetDoubleValue(c.value);
        else
            in->SetIntValue(static_cast<int>(c.value));
        in->SetValidFlag(c.valid);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(gentest::StringValue(host.scheduler.Output(0)), c.text);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(FromScalar, DisablesTheParametersThatDoNotApplyUntilDone) {
    GenericHost host(CLSID_GenericFromScalar);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(false));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 1 0", "EnableParam 0 0"}));
    host.manager.ClearCalls();
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 2 1", "EnableParam 1 1", "EnableParam 0 1"}));
}

struct ToScalarCase {
    int type;
    int base;
    const char* text;
    bool valid;
    double value;  // what the output holds afterwards (it starts at 99)
};

TEST(ToScalar, ParsesUpToABlankOrTheEnd) {
    const ToScalarCase cases[] = {
        {0, 0, "123 and more", true, 123},
        {0, 0, "123\tx", true, 123},
        {0, 0, "12a", false, 99},
        {0, 0, "", true, 0},
        {0, 1, "ff", true, 255},
        {0, 1, "0x1F", true, 31},
        {0, 0, "99999999999", true, 2147483647},  // saturates as a 32-bit long does
        {1, 0, "2.5", true, 2.5},
        {1, 0, "-1e3 s", true, -1000},
        {1, 0, "2,5", false, 99},
    };
    for (const ToScalarCase& c : cases) {
        SCOPED_TRACE(c.text);
        GenericHost host(CLSID_GenericToScalar);
        host.SetInt(0, c.type);
        host.SetInt(1, c.base);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), ScalarInitData(c.type == 1));
        Ptr<IDTScalar> out = Scalar(host.scheduler.Output(0));
        if (c.type == 1)
            out->SetDoubleValue(99);
        else
            out->SetIntValue(99);
        gentest::SetStringValue(in, c.text);
        ASSERT_EQ(host.Execute(), S_OK);
        LONG valid = -1;
        out->GetValidFlag(&valid);
        EXPECT_EQ(valid != 0, c.valid);
        if (c.type == 1) {
            double value = 0;
            out->GetDoubleValue(&value);
            EXPECT_EQ(value, c.value);
        } else {
            int value = 0;
            out->GetIntValue(&value);
            EXPECT_EQ(value, static_cast<int>(c.value));
        }
    }
}

TEST(ToScalar, TheBaseAppliesToIntegersOnly) {
    GenericHost host(CLSID_GenericToScalar);
    host.ConnectManager();
    host.SetInt(0, 1);
    host.SetInt(0, 0);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 1 0", "EnableParam 1 1"}));
}

TEST(Concatenate, WrapsTheInputBetweenPrefixAndPostfix) {
    GenericHost host(CLSID_GenericConcatenate);
    host.Connect();
    IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    gentest::SetStringValue(in, "mid");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(gentest::StringValue(host.scheduler.Output(0)), "Prefix_mid_postfix");

    ZTR_PARAM_VALUE none{};
    none.castType = ZTRP_STRING_CAST;
    none.value.pch = nullptr;
    ASSERT_EQ(host.block()->SetParam(0, &none), S_OK);
    host.SetText(1, "!");
    gentest::SetStringValue(in, "");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(gentest::StringValue(host.scheduler.Output(0)), "!");
    EXPECT_EQ(host.GetText(0), "");
}

struct RemoveCase {
    bool head, tail, body;
    const char* in;
    const char* out;
};

TEST(RemoveSpaces, StripsTheChosenParts) {
    const RemoveCase cases[] = {
        {true, true, false, " \t a b \r\n", "a b"},
        {true, false, false, "\n a ", "a "},
        {false, true, false, " a \v", " a"},
        {false, false, true, " a\tb\nc\rd ", "abc\rd"},  // a carriage return stays
        {false, false, false, " a ", " a "},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.in);
        GenericHost host(CLSID_GenericRemoveSpaces);
        host.SetInt(0, c.head);
        host.SetInt(1, c.tail ? 5 : 0);  // any non-zero value is true
        host.SetInt(2, c.body);
        EXPECT_EQ(host.GetInt(1), c.tail ? 1 : 0);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
        gentest::SetStringValue(in, c.in);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(gentest::StringValue(host.scheduler.Output(0)), c.out);
    }
}

}  // namespace
