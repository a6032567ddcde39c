// The feature operations: the dense Lucas-Kanade flow of a known shift against a numpy version of
// the same least squares, Canny's edges and the pyramidal flow against OpenCV's own calls, and
// the drawing values of one- and three-channel images (oracle_features.py).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/ipl_features.h"
#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class FeaturesOracleTest : public OracleTest {};

// A smooth textured picture, moved by (dx, dy) pixels.
void FillShifted(IplImage& image, double dx, double dy) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double u = x - dx;
            const double v = y - dy;
            SetAt(image, x, y, 0,
                  std::round(128 + 60 * std::sin(u / 5.0) * std::cos(v / 7.0) +
                             30 * std::sin((u + v) / 11.0)));
        }
}

TEST_F(FeaturesOracleTest, DenseFlowOfAKnownShift) {
    const struct {
        double dx;
        double dy;
    } shifts[] = {{1, 0}, {0, -1}, {0.5, 0.5}};
    int k = 0;
    for (const auto& s : shifts) {
        Image first = MakeImage({IPL_DEPTH_8U}, 48, 40);
        Image second = MakeImage({IPL_DEPTH_8U}, 48, 40);
        Image vx = MakeImage({IPL_DEPTH_32F}, 48, 40);
        Image vy = MakeImage({IPL_DEPTH_32F}, 48, 40);
        FillShifted(*first, 0, 0);
        FillShifted(*second, s.dx, s.dy);
        iplCalcOpticalFlowLK(first.get(), second.get(), 5, 5, vx.get(), vy.get());
        // Inside the picture the flow is the shift, within the linearisation's error.
        double meanX = 0;
        double meanY = 0;
        int n = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 38; ++x) {
                meanX += At(*vx, x, y);
                meanY += At(*vy, x, y);
                ++n;
            }
        EXPECT_NEAR(meanX / n, s.dx, 0.15) << k;
        EXPECT_NEAR(meanY / n, s.dy, 0.15) << k;
        Save(Prefix(k) + "first", *first);
        Save(Prefix(k) + "second", *second);
        Save(Prefix(k) + "vx", *vx);
        Save(Prefix(k) + "vy", *vy);
        ++k;
    }
    SaveCount(k);
    Check("features.dense_flow");
}

TEST_F(FeaturesOracleTest, CannyAndPyramidalFlowAreOpenCVs) {
    Image a = MakeImage({IPL_DEPTH_8U}, 64, 48);
    Image b = MakeImage({IPL_DEPTH_8U}, 64, 48);
    Image edges = MakeImage({IPL_DEPTH_8U}, 64, 48);
    FillShifted(*a, 0, 0);
    FillShifted(*b, 2, 1);
    iplCanny(a.get(), edges.get(), 20, 60, 3);
    std::vector<IplPoint2D32f> from = {{20, 20}, {40, 30}, {30, 15}};
    std::vector<IplPoint2D32f> to(from.size());
    std::vector<unsigned char> status(from.size());
    iplCalcOpticalFlowPyrLK(a.get(), b.get(), from.data(), to.data(), 3, 15, 15, 2, status.data(),
                            20, 0.01);
    std::vector<double> points;
    for (std::size_t i = 0; i < from.size(); ++i) {
        points.insert(points.end(),
                      {from[i].x, from[i].y, to[i].x, to[i].y, static_cast<double>(status[i])});
    }
    Save("a", *a);
    Save("b", *b);
    Save("edges", *edges);
    SaveValues("points", points);
    Check("features.canny_and_flow");
}

TEST_F(FeaturesOracleTest, RefusesWhatItCannotView) {
    Image bits = MakeImage({IPL_DEPTH_1U}, 16, 8);
    iplDrawLine(bits.get(), 0, 0, 5, 5, 1, 1);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    Image colour = MakeImage({IPL_DEPTH_8U, 3}, 16, 8);
    Image edges = MakeImage({IPL_DEPTH_8U}, 16, 8);
    iplCanny(colour.get(), edges.get(), 10, 20, 3);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    // A packed colour lands channel by channel in a three-channel picture.
    iplDrawLine(colour.get(), 0, 0, 15, 0, 0x112233, 1);
    EXPECT_EQ(At(*colour, 7, 0, 0), 0x33);
    EXPECT_EQ(At(*colour, 7, 0, 2), 0x11);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

}  // namespace
}  // namespace ztr::ipl::testing
