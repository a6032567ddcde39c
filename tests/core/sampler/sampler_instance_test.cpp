// The instance's sampled parameters as a block meets them: asked for through the scheduler
// interface, fed while the block is started, filled before each execution, gone after Done.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "instance_test_support.h"

namespace insttest {
namespace {

using SamplerInstanceTest = InstanceTest;

std::vector<double> SamplesAt(DWORD_PTR address, std::size_t count) {
    const auto* pSamples = reinterpret_cast<const double*>(address);
    return std::vector<double>(pSamples, pSamples + count);
}

TEST_F(SamplerInstanceTest, BlockAsksForSamplesThroughTheSchedulerInterface) {
    BlockRecipe recipe;
    recipe.params = {{"Gain", nullptr, ZTRP_DOUBLE_PARAM}, {"Steps", nullptr, ZTRP_INTEGER_PARAM}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    ISchedulerBlock& block = *pInstance;
    DWORD_PTR address = 0;

    // Only declared parameters, and only once asked for.
    EXPECT_EQ(block.GetSampledParamValue(0, &address), E_FAIL);
    EXPECT_EQ(block.SetSampledParamInfo(2, 0, 4, 0, 0, 0), E_FAIL);
    EXPECT_EQ(block.SetSampledParamInfo(0xFFFFFFFFu, 0, 4, 0, 0, 0), E_FAIL);

    // The largest change travels as the two halves of a double.
    const double dLargest = 2.0;
    ULONGLONG bits = 0;
    std::memcpy(&bits, &dLargest, sizeof bits);
    EXPECT_EQ(block.SetSampledParamInfo(0, 0, 4, static_cast<DWORD>(bits),
                                        static_cast<DWORD>(bits >> 32), 0),
              S_OK);
    ASSERT_EQ(block.GetSampledParamValue(0, &address), S_OK);
    ASSERT_NE(address, 0u);

    // Values that arrive while the block is not started are not kept.
    pInstance->PushParamSample(0, Dbl(10.0), 50);
    pInstance->ApplySampledParams(100);
    EXPECT_EQ(SamplesAt(address, 4), (std::vector<double>{0, 0, 0, 0}));

    ASSERT_EQ(pInstance->SetParam(0, Dbl(1.0)), S_OK);
    ASSERT_EQ(pInstance->Start(), S_OK);
    pInstance->ResetSampledParams(1000);  // the start, at a time of the test's choosing
    pInstance->PushParamSample(0, Dbl(9.0), 1100);
    pInstance->ApplySampledParams(1100);
    EXPECT_EQ(SamplesAt(address, 4), (std::vector<double>{3, 5, 7, 9}));

    ASSERT_EQ(pInstance->Stop(), S_OK);
    pInstance->PushParamSample(0, Dbl(-50.0), 1150);
    pInstance->ApplySampledParams(1200);
    EXPECT_EQ(SamplesAt(address, 4), (std::vector<double>{9, 9, 9, 9}));

    // Done deletes the records.
    ASSERT_EQ(pInstance->Done(), S_OK);
    EXPECT_EQ(block.GetSampledParamValue(0, &address), E_FAIL);
    Delete(pInstance);
}

TEST_F(SamplerInstanceTest, IntegerParameterGetsIntegerSamples) {
    BlockRecipe recipe;
    recipe.params = {{"Steps", nullptr, ZTRP_INTEGER_PARAM}};
    recipe.values = {{0, {ZTRP_INTEGER_CAST, 100}}};
    CBlockInstance* pInstance = Make(recipe);
    ASSERT_NE(pInstance, nullptr);
    ASSERT_TRUE(pInstance->SetSampledParamInfo(0, 2, 0.0));
    ASSERT_EQ(pInstance->Start(), S_OK);
    pInstance->ResetSampledParams(0);
    pInstance->PushParamSample(0, Int(200), 100);
    pInstance->ApplySampledParams(100);
    DWORD_PTR address = 0;
    ASSERT_TRUE(pInstance->GetSampledParamValue(0, &address));
    const auto* pSamples = reinterpret_cast<const int*>(address);
    EXPECT_EQ(std::vector<int>(pSamples, pSamples + 2), (std::vector<int>{150, 200}));
    pInstance->Stop();
    pInstance->Done();
    Delete(pInstance);
}

}  // namespace
}  // namespace insttest
