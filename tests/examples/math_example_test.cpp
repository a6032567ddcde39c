// The math library's example, run as a user runs it (locked and started): the count goes through
// the formula block and the BinaryOp and comes out as n^2 + n.
#include <gtest/gtest.h>

#include "examples_support.h"
#include "zontara/app/patch_file.h"
#include "zontara/app/patch_view.h"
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

}  // namespace
}  // namespace examplestest
