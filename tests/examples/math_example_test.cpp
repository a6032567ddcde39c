// The math library's examples, run as a user runs them (locked and started, here without a
// window): the count goes through the formula block and the BinaryOp and comes out as n^2 + n, and
// through a formula into a wave that the graph display plots.
#include <gtest/gtest.h>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using MathExampleTest = ExamplesTest;

TEST_F(MathExampleTest, PrintsTheCountSquaredPlusTheCount) {
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/math_formula.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    ASSERT_TRUE(pData->Start()) << sink.Text();
    // Counts 1, 2, 3 give 2, 6, 12.
    const bool printed = WaitUntil([&] {
        const std::string log = sink.Text();
        return log.find("n^2 + n: 6\n") != std::string::npos &&
               log.find("n^2 + n: 12\n") != std::string::npos;
    });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    EXPECT_TRUE(printed) << sink.Text();
    EXPECT_EQ(sink.Text().find("Invalid Input Data"), std::string::npos) << sink.Text();
}

// A user who types a formula that does not parse gets the parser's message and a patch that does
// not lock, instead of a patch that runs and outputs 0 forever.
TEST_F(MathExampleTest, AFormulaThatDoesNotParseKeepsThePatchFromLocking) {
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/math_formula.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    int edited = 0;
    for (CBlockInstance* pBlock : pData->GetBlocks()) {
        if (pBlock->GetName() == "UnaryGenericFunction" ||
            pBlock->GetName() == "BinaryGenericFunction") {
            ASSERT_EQ(pBlock->SetParam(0, CParamValue(std::string("x+"))), S_OK);
            ++edited;
        }
    }
    ASSERT_GT(edited, 0);
    EXPECT_FALSE(pData->Initialize(FALSE)) << sink.Text();
    EXPECT_NE(sink.Text().find("Unexpected eof in line 1 and column 3"), std::string::npos)
        << sink.Text();
    pData->Release();
}

// Counts 1, 2, 3 make 50 + 40 sin(n / 5), truncated: 57, 65, 72; the graph display takes every
// value without complaint.
TEST_F(MathExampleTest, PlotsAWaveOfTheCount) {
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(ExamplesFolder() + "/graph.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    ASSERT_TRUE(pData->Start()) << sink.Text();
    const bool printed = WaitUntil([&] {
        const std::string log = sink.Text();
        return log.find("wave: 57\n") != std::string::npos &&
               log.find("wave: 65\n") != std::string::npos &&
               log.find("wave: 72\n") != std::string::npos;
    });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    EXPECT_TRUE(printed) << sink.Text();
    EXPECT_EQ(sink.Text().find("nvalid"), std::string::npos) << sink.Text();
}

}  // namespace
}  // namespace examplestest
