// The scalar Constant outputs its "Value" in the chosen type; Description tells whether its input
// scalar is Real from the input's init data alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::MathHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kPeriod, kValue, kType };
enum { kInteger, kReal };

struct ConstantCase {
    const CLSID* clsid;
    int type;
    double value;
    double expected;
};

TEST(ScalarConstant, OutputsItsValueInTheChosenTypeAtEveryPass) {
    const ConstantCase cases[] = {
        {&CLSID_MathScalarConstant, kInteger, -2.6, -2},
        {&CLSID_MathScalarConstant, kReal, -2.6, -2.6},
        {&CLSID_MathScalarConstantSyncIn, kInteger, 7.9, 7},
        {&CLSID_MathScalarConstantSyncIn, kReal, 0.25, 0.25},
    };
    for (const ConstantCase& c : cases) {
        const bool timed = *c.clsid == CLSID_MathScalarConstant;
        MathHost host(*c.clsid);
        host.Connect();
        host.SetDouble(kValue, c.value);
        host.SetInt(kType, c.type);
        if (!timed) {
            host.scheduler.SetInput(0, CLSID_DTMatrix, mathtest::MatrixInitData(true, 1, 1));
        }
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), gentest::ScalarInitData(c.type == kReal));
        EXPECT_EQ(host.scheduler.PollingTimes(),
                  timed ? std::vector<DWORD>{100} : std::vector<DWORD>{});
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.ScalarOutput(), c.expected);
            EXPECT_TRUE(host.ScalarValid());
        }
        EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
    }
}

TEST(ScalarConstant, DeclaresThePeriodDisabledForTheSyncVariant) {
    MathHost timed(CLSID_MathScalarConstant);
    EXPECT_EQ(timed.Info()->iNumInputs, 0);
    EXPECT_EQ(timed.Info()->pParam[kPeriod].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_EQ(timed.GetInt(kType), kInteger);
    EXPECT_EQ(timed.GetInt(kPeriod), 100);
    MathHost sync(CLSID_MathScalarConstantSyncIn);
    EXPECT_STREQ(sync.Info()->pInput[0].pchName, "Sync-in");
    EXPECT_NE(sync.Info()->pParam[kPeriod].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    ZTR_PARAM_VALUE value{};
    value.value.i = 77;
    EXPECT_EQ(sync.block()->SetParam(3, &value), E_FAIL);
    EXPECT_EQ(sync.block()->GetParam(3, &value), E_FAIL);
    EXPECT_EQ(value.value.i, 77);
}

TEST(ScalarDescription, TellsRealFromIntegerWhateverTheValues) {
    for (const bool real : {true, false}) {
        MathHost host(CLSID_MathScalarDescription);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(real));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), gentest::ScalarInitData(false));
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.ScalarOutput(), real ? 1 : 0);
        }
        EXPECT_EQ(host.scheduler.CountOf("LockInput"), 0);
    }
}

TEST(ScalarDescription, RefusesToStartWithoutTheInputsInitData) {
    MathHost host(CLSID_MathScalarDescription);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.TakeTexts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{
                  "CScalarDescription::Init -- Failed to access input initialization data\n"});
}

}  // namespace
