// OpticalFlowPyrLk on a synthetic moving square (the points follow its corners within a pixel),
// its jump and lost-point rules; CannyCornerDetect's parameter rules and edges; SnakeImage's
// reference frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis_host.h"
#include "optical_flow_blocks.h"

namespace analysistest {
namespace {

constexpr int W = 120;
constexpr int H = 100;

// A bright 30 × 30 square with its top-left corner at (x, y) on a dark ground.
void DrawSquare(IplImage* image, int x, int y) {
    std::memset(image->imageData, 20, static_cast<std::size_t>(image->imageSize));
    for (int row = y; row < y + 30; ++row)
        std::memset(image->imageData + row * image->widthStep + x, 220, 30);
}

struct Tracker {
    AnalysisHost host{new CCalcOpticalFlowPyrLk};
    IplImage* frame = nullptr;

    explicit Tracker(int points) {
        frame = host.scheduler.SetInput(0, imagingtest::Format(W, H, IPL_DEPTH_8U));
        host.scheduler.SetMatrixInput(1, {0, points, 2});
        host.scheduler.ExpectMatrixOutput(0);
    }
    std::vector<int> Step(int x, int y, const std::vector<double>& input) {
        DrawSquare(frame, x, y);
        host.scheduler.SetMatrixValues(1, input);
        EXPECT_EQ(host.Execute(), S_OK);
        return host.IntMatrix(0);
    }
    CCalcOpticalFlowPyrLk& block() { return *static_cast<CCalcOpticalFlowPyrLk*>(host.block); }
};

TEST(OpticalFlowPyrLk, FollowsTheCornersOfAMovingSquare) {
    Tracker t(2);
    ASSERT_EQ(t.host.Ready(), S_OK);
    EXPECT_EQ(t.host.scheduler.DeclaredShape(0).nRow, 2);
    // The user's points near the top-left and bottom-right corners, given once and left there.
    const std::vector<double> picked = {31, 21, 59, 49};
    int x = 30;
    int y = 20;
    for (int frame = 0; frame < 4; ++frame) {
        const std::vector<int> out = t.Step(x, y, picked);
        ASSERT_EQ(out.size(), 4u);
        // The corners of the square as the sub-pixel refinement sees them.
        EXPECT_NEAR(out[0], x, 1) << frame;
        EXPECT_NEAR(out[1], y, 1) << frame;
        EXPECT_NEAR(out[2], x + 29, 1) << frame;
        EXPECT_NEAR(out[3], y + 29, 1) << frame;
        EXPECT_TRUE(t.host.MatrixValid(0));
        x += 2;
        y += 1;
    }
    EXPECT_TRUE(t.block().Seeded());
}

TEST(OpticalFlowPyrLk, AJumpRepeatsThePreviousPointAndReseeds) {
    Tracker t(1);
    ASSERT_EQ(t.host.Ready(), S_OK);
    std::vector<int> out = t.Step(30, 20, {31, 21});
    EXPECT_NEAR(out[0], 30, 1);
    // The square moves 15 pixels: the tracked corner is 10 or more from the input point.
    out = t.Step(45, 20, {31, 21});
    EXPECT_NEAR(out[0], 30, 1);
    EXPECT_NEAR(out[1], 20, 1);
    EXPECT_FALSE(t.block().Seeded());
    // The next pass takes the point from the input again.
    out = t.Step(45, 20, {46, 21});
    EXPECT_NEAR(out[0], 45, 1);
    EXPECT_TRUE(t.block().Seeded());
}

TEST(OpticalFlowPyrLk, ALostPointEndsTheRowsInvalid) {
    Tracker t(3);
    ASSERT_EQ(t.host.Ready(), S_OK);
    // Row 1 sits on flat ground, where nothing can be followed.
    const std::vector<int> out = t.Step(30, 20, {31, 21, 100, 80, 59, 21});
    EXPECT_NEAR(out[0], 30, 1);
    EXPECT_NEAR(out[1], 20, 1);
    EXPECT_FALSE(t.host.MatrixValid(0));
    EXPECT_FALSE(t.block().Seeded());
    // The rows after the lost one keep what they held.
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 0);
}

TEST(OpticalFlowPyrLk, PointsOutsideThePictureAreClipped) {
    Tracker t(1);
    ASSERT_EQ(t.host.Ready(), S_OK);
    const std::vector<int> out = t.Step(30, 20, {-500, 100000});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GE(out[0], 0);
    EXPECT_LT(out[1], H);
}

TEST(OpticalFlowPyrLk, InitRefusals) {
    const struct {
        ZTR_IMAGE_INIT_DATA format;
        ZTR_MATRIX_INIT_DATA shape;
        const char* message;
    } cases[] = {
        {imagingtest::Format(8, 8, IPL_DEPTH_8U), {0, 3, 3}, "Invalid input matrix dimension\n"},
        {imagingtest::Format(8, 8, IPL_DEPTH_1U),
         {0, 3, 2},
         "The depht of input image can't be 1 bit\n"},
    };
    for (const auto& c : cases) {
        AnalysisHost host(new CCalcOpticalFlowPyrLk);
        host.scheduler.SetInput(0, c.format);
        host.scheduler.SetMatrixInput(1, c.shape);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{c.message});
    }
}

TEST(CannyCornerDetect, ThresholdsAndApertures) {
    AnalysisHost host(new CCannyCornerDetect);
    EXPECT_EQ(host.SetInt(0, 200), E_FAIL);
    EXPECT_EQ(host.GetInt(0), 80);
    EXPECT_EQ(host.SetInt(1, 50), E_FAIL);
    EXPECT_EQ(host.SetInt(2, 4), E_FAIL);
    EXPECT_EQ(host.SetInt(2, 5), S_OK);
    EXPECT_EQ(host.TakeErrors(),
              (std::vector<std::string>{"Low_Threshold must be <= High_Threshold\n",
                                        "High_Threshold must be >= Low_Threshold\n",
                                        "The Aperture Value must be 3 or 5 or 7\n"}));
    IplImage* frame = host.scheduler.SetInput(0, imagingtest::Format(W, H, IPL_DEPTH_8U));
    DrawSquare(frame, 30, 20);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const IplImage& edges = *host.scheduler.OutputImage(0);
    auto at = [&](int x, int y) {
        return static_cast<unsigned char>(edges.imageData[y * edges.widthStep + x]);
    };
    EXPECT_EQ(at(45, 35), 0);                             // inside the square
    EXPECT_EQ(at(5, 5), 0);                               // the ground
    EXPECT_TRUE(at(45, 19) == 255 || at(45, 20) == 255);  // its top edge
}

TEST(SnakeImage, TheFirstPassOnlyTakesTheReference) {
    AnalysisHost host(new CSnakeImage);
    IplImage* frame = host.scheduler.SetInput(0, imagingtest::Format(W, H, IPL_DEPTH_8U));
    ASSERT_EQ(host.Ready(), S_OK);
    ZTR_IMAGE_INIT_DATA declared{};
    ASSERT_TRUE(host.scheduler.DeclaredFormat(1, &declared));
    EXPECT_EQ(declared.iDepth, IPL_DEPTH_32F);
    EXPECT_EQ(declared.iNumberOfChannels, 1);
    // A smooth blob, moved one pixel to the right between the reference and the frame.
    auto blob = [&](double cx) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                frame->imageData[y * frame->widthStep + x] =
                    static_cast<char>(static_cast<unsigned char>(
                        20 +
                        200 * std::exp(-((x - cx) * (x - cx) + (y - 50.0) * (y - 50.0)) / 200.0)));
    };
    blob(60);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 0);
    blob(61);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 1);
    EXPECT_EQ(host.scheduler.Publications(1), 1);
    // The content of the current frame moves back to the reference: about -1 pixel in x.
    const IplImage& vx = *host.scheduler.OutputImage(0);
    const float v = reinterpret_cast<const float*>(vx.imageData + 50 * vx.widthStep)[52];
    EXPECT_NEAR(v, -1.0, 0.2);
}

}  // namespace
}  // namespace analysistest
