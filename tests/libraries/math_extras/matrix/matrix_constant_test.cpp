// The matrix Constant block: a matrix of the chosen size and kind filled with "Value", every
// polling period or at every datum on "Sync in"; the value follows at run time, the size at the
// next initialisation.
#include <gtest/gtest.h>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::Int;
using mathtest::MathHost;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kNumRows, kNumColumns, kType, kValue, kPeriod };

TEST(MatrixConstant, OutputsTheValueInTheChosenKindEveryPeriod) {
    MathHost host(CLSID_MathMatrixConstant);
    host.Connect();
    host.SetInt(kNumRows, 2);
    host.SetInt(kNumColumns, 3);
    host.SetInt(kType, 1);
    host.SetDouble(kValue, -2.7);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.CountOf("SetPollingTime"), 1);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Int(2, 3, {-2, -2, -2, -2, -2, -2}));
    // A new value shows at the next pass; a new size waits for the next initialisation.
    host.SetDouble(kValue, 4.5);
    host.SetInt(kNumRows, 1);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Int(2, 3, {4, 4, 4, 4, 4, 4}));
    ASSERT_EQ(host.Done(), S_OK);
    host.SetInt(kType, 0);
    host.scheduler.ResetOutputs();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 3, {4.5, 4.5, 4.5}));
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
}

TEST(MatrixConstant, TheSyncVariantOutputsOnItsInputWhateverItsType) {
    MathHost host(CLSID_MathMatrixConstantSync);
    host.Connect();
    host.SetDouble(kValue, 0.5);
    host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.CountOf("SetPollingTime"), 0);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 1, {0.5}));
    EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
}

// The counts come from the patch file: a size no matrix can hold is refused, not allocated.
TEST(MatrixConstant, RefusesASizeWithoutEntries) {
    for (int rows : {0, -4, 1 << 20}) {
        MathHost host(CLSID_MathMatrixConstant);
        host.Connect();
        host.SetInt(kNumRows, rows);
        host.SetInt(kNumColumns, rows > 0 ? 1 << 20 : 3);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"Invalid Dimensions\n"});
    }
}

}  // namespace
