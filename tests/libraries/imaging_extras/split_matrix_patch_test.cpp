// Split and ConvertToMatrix in a patch on the real engine, built as the editor builds one: a
// grey filled frame split at a point that a matrix constant gives, its left half turned into a
// matrix shown by a matrix display. After the patch has run, the matrix holds the frame's grey
// level left of the point and 0 from it on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "math_clsids.h"
#include "math_ids.h"
#include "patch_view_manager.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/datatypes/math.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
         ZTR_MATH_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

constexpr int kWidth = 8, kHeight = 4, kGrey = 200, kSplitAt = 3;

class SplitMatrixPatchTest : public ::testing::Test, public enginefakes::PatchViewManager {};

TEST_F(SplitMatrixPatchTest, TheLeftHalfReachesTheMatrixDisplay) {
    CPatchView view;
    ztr::examples::ExampleBuilder b(manager, view);
    // FilledFrame: Width, Height, Mode "B/W", its grey level, Fps.
    CBlockView* frame = b.Block(CLSID_ImagingExtrasFilledFrame, "grey frame", POINT{80, 100},
                                {{0, CParamValue(kWidth)},
                                 {1, CParamValue(kHeight)},
                                 {2, CParamValue(1)},
                                 {3, CParamValue(kGrey)},
                                 {6, CParamValue(25.0)}});
    // Constant: one row, two integer columns, both kSplitAt: the point (3, 3).
    CBlockView* point = b.Block(CLSID_MathMatrixConstant, "point", POINT{80, 220},
                                {{0, CParamValue(1)},
                                 {1, CParamValue(2)},
                                 {2, CParamValue(1)},
                                 {3, CParamValue(static_cast<double>(kSplitAt))}});
    CBlockView* split = b.Block(CLSID_ImagingExtrasSplit, "split", POINT{260, 160});
    CBlockView* toMatrix =
        b.Block(CLSID_ImagingExtrasConvertToMatrix, "left half", POINT{420, 160});
    CBlockView* display = b.Block(CLSID_MatrixDisplay, "shown", POINT{580, 160});
    b.Link(frame, 0, split, 0);
    b.Link(point, 0, split, 1);
    b.Link(split, 1, toMatrix, 0);
    b.Link(toMatrix, 0, display, 0);
    ASSERT_FALSE(b.Failed()) << b.GetError();

    CPatchData* data = view.GetPatchData();
    ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
    view.OnLock();
    ASSERT_TRUE(data->Start()) << sink.Text();
    // Some frames go through (the frame comes 25 times a second); what is checked is the matrix
    // left once the patch has stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    data->Stop();
    CBlockInstance* converter = nullptr;
    for (CBlockInstance* block : data->GetBlocks()) {
        if (block->GetName() == "ConvertToMatrix")
            converter = block;
    }
    ASSERT_NE(converter, nullptr);
    auto* matrix = static_cast<IDTMatrix*>(converter->LockOutput(0));
    ASSERT_NE(matrix, nullptr);
    std::vector<int> seen;
    for (int x = 0; x < kWidth; ++x) {
        int value = -1;
        matrix->GetIntValue(kHeight - 1, x, &value);
        seen.push_back(value);
    }
    converter->UnlockOutput(0, 0);
    EXPECT_TRUE(data->Release()) << sink.Text();
    view.OnUnlock();
    std::vector<int> expected(kWidth, 0);
    for (int x = 0; x < kSplitAt; ++x)
        expected[static_cast<std::size_t>(x)] = kGrey;
    EXPECT_EQ(seen, expected) << sink.Text();
    EXPECT_EQ(sink.Text().find("CImageSplitter"), std::string::npos) << sink.Text();
}

}  // namespace
