// The image accumulators over whole images: the ring's sums while it fills and once it wraps, the
// weighted sum's order of weights, the window mean that waits for a full window, and the running
// mean that a reset restarts.
#include <gtest/gtest.h>

#include <vector>

#include "dt_matrix.h"
#include "image_fixture.h"
#include "media/ipl_blocks/image_accumulators.h"

namespace {

using ztr::ipl::testing::At;
using ztr::ipl::testing::Elements;
using ztr::ipl::testing::Image;
using ztr::ipl::testing::Layout;
using ztr::ipl::testing::MakeImage;
using ztr::ipl::testing::SetAt;

constexpr int kWidth = 3;
constexpr int kHeight = 2;

Image Uniform(int depth, double value, int channels = 1) {
    Image image = MakeImage(Layout{.depth = depth, .channels = channels}, kWidth, kHeight);
    if (depth == IPL_DEPTH_32F) {
        iplSetFP(image.get(), static_cast<float>(value));
    } else {
        iplSet(image.get(), static_cast<int>(value));
    }
    return image;
}

std::vector<double> Filled(double value, int channels = 1) {
    return std::vector<double>(static_cast<std::size_t>(kWidth * kHeight * channels), value);
}

TEST(ImageRing, SumsWhatItHoldsWhileFillingAndTheLastNOnceFull) {
    CImageRing ring(3, kWidth, kHeight, IPL_DEPTH_32F, 1, false);
    Image sum = Uniform(IPL_DEPTH_32F, 99);
    ring.SumInto(sum.get());
    EXPECT_EQ(Elements(*sum), Filled(0)) << "empty";
    const double pushed[] = {1, 10, 100, 1000};  // A, B, C, D
    const double sums[] = {1, 11, 111, 1110};    // A; A+B; A+B+C; B+C+D
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Image image = Uniform(IPL_DEPTH_32F, pushed[k]);
        ring.Push(image.get());
        ring.SumInto(sum.get());
        EXPECT_EQ(Elements(*sum), Filled(sums[k]));
        EXPECT_EQ(ring.IsFull(), k >= 2);
    }
    ASSERT_NE(ring.GetOldest(), nullptr);
    EXPECT_EQ(At(*ring.GetOldest(), 0, 0), 10) << "B is overwritten next";

    ring.Reset();
    EXPECT_FALSE(ring.IsFull());
    EXPECT_EQ(ring.GetOldest(), nullptr);
    ring.SumInto(sum.get());
    EXPECT_EQ(Elements(*sum), Filled(0));
}

TEST(ImageRing, EightBitSumsSaturateSoMasksUnite) {
    CImageRing ring(2, kWidth, kHeight, IPL_DEPTH_8U, 1, false);
    Image left = Uniform(IPL_DEPTH_8U, 0);
    Image right = Uniform(IPL_DEPTH_8U, 0);
    SetAt(*left, 0, 0, 0, 255);
    SetAt(*left, 1, 0, 0, 255);
    SetAt(*right, 1, 0, 0, 255);
    SetAt(*right, 2, 1, 0, 255);
    ring.Push(left.get());
    ring.Push(right.get());
    Image sum = Uniform(IPL_DEPTH_8U, 7);
    ring.SumInto(sum.get());
    EXPECT_EQ(Elements(*sum), (std::vector<double>{255, 255, 0, 0, 0, 255}));
}

TEST(ImageRing, BottomLeftSlotsAndTheSourceRegionIsNotTaken) {
    CImageRing ring(1, kWidth, kHeight, IPL_DEPTH_8U, 3, true);
    Image source = Uniform(IPL_DEPTH_8U, 5, 3);
    ring.Push(source.get());
    ASSERT_NE(ring.GetOldest(), nullptr);
    EXPECT_EQ(ring.GetOldest()->origin, IPL_ORIGIN_BL);
    EXPECT_EQ(ring.GetOldest()->roi, nullptr);
    EXPECT_EQ(Elements(*ring.GetOldest()), Filled(5, 3));
}

TEST(ImageRing, WeightsGoNewestFirstThenOldestOnward) {
    // Frames 1, 2, 4, 8 (bits) through a ring of 3: it holds 2, 4, 8 with 8 the newest.
    CImageRing ring(3, kWidth, kHeight, IPL_DEPTH_8U, 1, false);
    Image sum = Uniform(IPL_DEPTH_8U, 0);
    struct Case {
        const char* name;
        std::vector<int> weights;  // newest, oldest, second oldest
        double sum;
    };
    const Case cases[] = {
        {"all bits", {255, 255, 255}, 14},
        {"newest only", {255, 0, 0}, 8},
        {"oldest only", {0, 255, 0}, 2},
        {"second oldest only", {0, 0, 255}, 4},
        {"clamped to a byte", {-3, 256 + 2, 1000}, 2 + 4},
        {"missing weights count 0", {255}, 8},
    };
    for (int bit = 1; bit <= 8; bit *= 2) {
        Image frame = Uniform(IPL_DEPTH_8U, bit);
        ring.Push(frame.get());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring.MaskedSumInto(sum.get(), std::span<const int>(c.weights));
        EXPECT_EQ(Elements(*sum), Filled(c.sum));
    }
    ring.MaskedSumInto(sum.get(), nullptr, TRUE);
    EXPECT_EQ(Elements(*sum), Filled(14)) << "no weight vector: the plain sum";
}

// A weight vector as the weighted sum blocks receive it, released at the end of the scope.
struct WeightMatrix {
    WeightMatrix(bool row, const std::vector<int>& weights, bool valid) {
        IUnknown* made = nullptr;
        CDTMatrix::CreateInstance(&made, &CLSID_DTMatrix);
        matrix = static_cast<IDTMatrix*>(made);
        matrix->AddRef();
        const int n = static_cast<int>(weights.size());
        ZTR_MATRIX_INIT_DATA shape{0, row ? 1 : n, row ? n : 1};
        matrix->Init(&shape);
        for (int k = 0; k < n; ++k) {
            matrix->SetIntValue(row ? 0 : k, row ? k : 0, weights[static_cast<std::size_t>(k)]);
        }
        matrix->SetValidFlag(valid ? TRUE : FALSE);
    }
    ~WeightMatrix() { matrix->Release(); }
    IDTMatrix* matrix;
};

TEST(ImageRing, WeightsComeFromARowOrAColumnOfAValidMatrix) {
    CImageRing ring(3, kWidth, kHeight, IPL_DEPTH_8U, 1, false);
    for (int bit = 1; bit <= 8; bit *= 2) {  // holds 2, 4, 8; 8 the newest
        Image frame = Uniform(IPL_DEPTH_8U, bit);
        ring.Push(frame.get());
    }
    Image sum = Uniform(IPL_DEPTH_8U, 0);
    const std::vector<int> oldestOnly{0, 255, 0};
    for (const bool row : {true, false}) {
        SCOPED_TRACE(row ? "row" : "column");
        WeightMatrix weights(row, oldestOnly, true);
        ring.MaskedSumInto(sum.get(), weights.matrix, row ? TRUE : FALSE);
        EXPECT_EQ(Elements(*sum), Filled(2));
        WeightMatrix invalid(row, oldestOnly, false);
        ring.MaskedSumInto(sum.get(), invalid.matrix, row ? TRUE : FALSE);
        EXPECT_EQ(Elements(*sum), Filled(14)) << "an invalid vector: the plain sum";
    }
}

TEST(ImageRing, WeightsWhileFillingTakeOnlyStoredFrames) {
    CImageRing ring(4, kWidth, kHeight, IPL_DEPTH_8U, 1, false);
    for (int bit = 1; bit <= 4; bit *= 2) {  // 1, 2, 4 stored; 4 the newest
        Image frame = Uniform(IPL_DEPTH_8U, bit);
        ring.Push(frame.get());
    }
    Image sum = Uniform(IPL_DEPTH_8U, 0);
    const std::vector<int> newestAndOldest{255, 255, 0, 255};
    ring.MaskedSumInto(sum.get(), newestAndOldest);
    EXPECT_EQ(Elements(*sum), Filled(4 + 1));
}

TEST(ImageWindowSum, WritesTheMeanOnlyOnceTheWindowIsFull) {
    CImageWindowSum window(4, kWidth, kHeight, IPL_DEPTH_32F, 1, false);
    Image out = Uniform(IPL_DEPTH_8U, 77);
    const double frames[] = {2, 4, 6, 8, 10};
    const double means[] = {77, 77, 77, 5, 7};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        Image frame = Uniform(IPL_DEPTH_8U, frames[k]);
        window.Add(frame.get());
        window.AverageInto(out.get());
        EXPECT_EQ(Elements(*out), Filled(means[k]));
    }
}

TEST(ImageWindowSum, TheMeanRoundsAndSaturatesToTheDestination) {
    CImageWindowSum window(2, kWidth, kHeight, IPL_DEPTH_32F, 1, false);
    Image a = Uniform(IPL_DEPTH_32F, 300);
    Image b = Uniform(IPL_DEPTH_32F, 301);
    window.Add(a.get());
    window.Add(b.get());
    Image wide = Uniform(IPL_DEPTH_16U, 0);
    window.AverageInto(wide.get());
    EXPECT_EQ(Elements(*wide), Filled(300)) << "300.5 to nearest even";
    Image narrow = Uniform(IPL_DEPTH_8U, 0);
    window.AverageInto(narrow.get());
    EXPECT_EQ(Elements(*narrow), Filled(255));
}

TEST(ImageRunningAvg, IsTheExactMeanAndRestartsAfterAReset) {
    CImageRunningAvg average(kWidth, kHeight, 1, IPL_ORIGIN_TL, 0.0f, 255.0f);
    Image out = Uniform(IPL_DEPTH_8U, 0);
    const double frames[] = {10, 20, 30};
    const double means[] = {10, 15, 20};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Image frame = Uniform(IPL_DEPTH_8U, frames[k]);
        average.Add(frame.get(), nullptr);
        average.GetOutput(out.get());
        EXPECT_EQ(Elements(*out), Filled(means[k]));
    }
    average.Reset();
    Image alone = Uniform(IPL_DEPTH_8U, 200);
    average.Add(alone.get(), nullptr);
    average.GetOutput(out.get());
    EXPECT_EQ(Elements(*out), Filled(200));
}

TEST(ImageRunningAvg, AMaskKeepsTheMeanWhereItIsZero) {
    CImageRunningAvg average(kWidth, kHeight, 3, IPL_ORIGIN_TL, 0.0f, 255.0f);
    Image first = Uniform(IPL_DEPTH_8U, 100, 3);
    average.Add(first.get(), nullptr);
    Image mask = Uniform(IPL_DEPTH_8U, 0);
    SetAt(*mask, 2, 1, 0, 1);
    Image second = Uniform(IPL_DEPTH_8U, 200, 3);
    average.Add(second.get(), mask.get());
    Image out = Uniform(IPL_DEPTH_8U, 0, 3);
    average.GetOutput(out.get());
    std::vector<double> expected = Filled(100, 3);
    for (int c = 0; c < 3; ++c) {
        expected[static_cast<std::size_t>((1 * kWidth + 2) * 3 + c)] = 150;
    }
    EXPECT_EQ(Elements(*out), expected);
}

}  // namespace
