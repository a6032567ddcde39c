// The shape measure blocks: rectangles and areas of 8-bit and 1-bit pictures, the centre of a
// bottom-up picture, the orders of Moment, and the Moments table of a region against OpenCV's
// Python binding with the region's offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_host.h"
#include "shape_measures.h"
#include "temp_folder.h"

namespace analysistest {
namespace {

void SetPixel(IplImage* image, int x, int row, int value) {
    auto* line = reinterpret_cast<unsigned char*>(image->imageData) + row * image->widthStep;
    if (image->depth == IPL_DEPTH_1U)
        line[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    else
        line[x] = static_cast<unsigned char>(value);
}

TEST(BoundingRect, FindsTheSetPixelsIn8And1BitPictures) {
    const struct {
        int depth;
        std::vector<std::pair<int, int>> pixels;
        std::vector<int> rect;
        bool valid;
    } cases[] = {
        {IPL_DEPTH_1U, {{9, 3}}, {9, 3, 9, 3}, true},
        {IPL_DEPTH_8U, {{9, 3}, {2, 7}}, {2, 3, 9, 7}, true},
        {IPL_DEPTH_8U, {}, {16, 12, 0, 0}, false},
    };
    for (const auto& c : cases) {
        AnalysisHost host(new CBoundingRect);
        IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(16, 12, c.depth));
        for (auto [x, y] : c.pixels)
            SetPixel(image, x, y, 255);
        host.scheduler.ExpectMatrixOutput(0);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.IntMatrix(0), c.rect);
        EXPECT_EQ(host.MatrixValid(0), c.valid);
    }
}

TEST(BoundingRectAndArea, RefuseOtherPictures) {
    for (auto [depth, channels] : {std::pair{IPL_DEPTH_16U, 1}, std::pair{IPL_DEPTH_8U, 3}}) {
        AnalysisHost rect(new CBoundingRect);
        rect.scheduler.SetInput(0, imagingtest::Format(8, 8, depth, channels));
        EXPECT_EQ(rect.block->Init(), E_FAIL);
        AnalysisHost area(new CGetArea);
        area.scheduler.SetInput(0, imagingtest::Format(8, 8, depth, channels));
        EXPECT_EQ(area.block->Init(), E_FAIL);
        const std::vector<std::string> refusal{
            "The input image can be only grayscale (8bpp) or bitonal (1bpp).\n"};
        EXPECT_EQ(rect.TakeErrors(), refusal);
        EXPECT_EQ(area.TakeErrors(), refusal);
    }
}

TEST(Area, AnEmptyPictureKeepsTheLastCountInvalid) {
    AnalysisHost host(new CGetArea);
    IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(33, 5, IPL_DEPTH_1U));
    for (int x : {0, 7, 8, 32})
        SetPixel(image, x, 4, 1);
    host.scheduler.ExpectScalarOutput(0);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IDTScalar* area = host.scheduler.ScalarOutput(0);
    int value = 0;
    LONG valid = FALSE;
    area->GetIntValue(&value);
    area->GetValidFlag(&valid);
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(valid);
    std::fill(image->imageData, image->imageData + image->imageSize, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    area->GetIntValue(&value);
    area->GetValidFlag(&valid);
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(valid);
}

TEST(Baricenter, BottomUpRowsCountFromTheTop) {
    const struct {
        bool bottomUp;
        std::vector<int> expected;
    } cases[] = {{false, {5, 10}}, {true, {5, 90}}};
    for (const auto& c : cases) {
        AnalysisHost host(new CGetBaricenter);
        ZTR_IMAGE_INIT_DATA format = imagingtest::Format(20, 100, IPL_DEPTH_8U);
        format.bFlipped = c.bottomUp ? TRUE : FALSE;
        IplImage* image = host.scheduler.SetInput(0, format);
        SetPixel(image, 5, 10, 200);
        host.scheduler.ExpectMatrixOutput(0);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.IntMatrix(0), c.expected);
        EXPECT_TRUE(host.MatrixValid(0));
    }
}

TEST(Moment, KeepsTheOrdersSumAtMostThree) {
    AnalysisHost host(new CMoment);
    ASSERT_EQ(host.SetInt(2, 2), S_OK);
    host.TakeParamNotices();
    ASSERT_EQ(host.SetInt(1, 2), S_OK);
    EXPECT_EQ(host.GetInt(2), 1);
    EXPECT_EQ(host.TakeParamNotices(), std::vector<int>{2});
    ASSERT_EQ(host.SetInt(2, 3), S_OK);
    EXPECT_EQ(host.GetInt(1), 0);
    EXPECT_EQ(host.TakeParamNotices(), std::vector<int>{1});
    EXPECT_EQ(host.SetInt(1, 4), E_FAIL);
    EXPECT_EQ(host.SetInt(0, 5), E_FAIL);
}

TEST(Moment, TypesAndTheNoneType) {
    const struct {
        int type;
        double value;
        bool valid;
    } cases[] = {{CMoment::kNone, 0.0, false},
                 {CMoment::kSpatial, 4 * 255.0, true},
                 {CMoment::kCentral, 0.0, true}};
    for (const auto& c : cases) {
        AnalysisHost host(new CMoment);
        IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(8, 8, IPL_DEPTH_8U));
        SetPixel(image, 4, 2, 255);
        host.scheduler.ExpectScalarOutput(0);
        ASSERT_EQ(host.SetInt(0, c.type), S_OK);
        ASSERT_EQ(host.SetInt(1, 1), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        double value = -1;
        LONG valid = FALSE;
        host.scheduler.ScalarOutput(0)->GetDoubleValue(&value);
        host.scheduler.ScalarOutput(0)->GetValidFlag(&valid);
        EXPECT_DOUBLE_EQ(value, c.value) << c.type;
        EXPECT_EQ(valid != FALSE, c.valid) << c.type;
    }
    AnalysisHost host(new CMoment);
    host.scheduler.SetInput(0, imagingtest::Format(8, 8, IPL_DEPTH_8U, 3));
    EXPECT_EQ(host.block->Init(), E_FAIL);
    EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"Source image must be single channel\n"});
}

// The oracle's spatial and central moments of the picture's region, in the table's row order:
// spatial ones in whole-picture coordinates from cv2.moments of the region moved by its offset,
// central ones as cv2 gives them.
std::vector<double> OracleMoments(int w, int h, int x0, int y0, int rw, int rh) {
    std::ostringstream script;
    script << "import numpy as np, cv2\n"
           << "w,h,x0,y0,rw,rh=" << w << "," << h << "," << x0 << "," << y0 << "," << rw << ","
           << rh << "\n"
           << "img=np.fromfunction(lambda y,x:(x*7+y*13)%256,(h,w)).astype(np.uint8)\n"
           << "r=img[y0:y0+rh,x0:x0+rw]\n"
           << "m=cv2.moments(r)\n"
           << "from math import comb\n"
           << "loc={(p,q):m['m%d%d'%(p,q)] for p in range(4) for q in range(4) if p+q<=3}\n"
           << "def sp(p,q):\n"
           << "  return sum(comb(p,i)*comb(q,j)*x0**(p-i)*y0**(q-j)*loc[(i,j)]"
              " for i in range(p+1) for j in range(q+1))\n"
           << "def mu(p,q):\n"
           << "  return m['mu%d%d'%(p,q)] if (p,q) not in [(0,0),(0,1),(1,0)] else"
              " (m['m00'] if (p,q)==(0,0) else 0.0)\n"
           << "for p,q in [(0,0),(0,1),(0,2),(0,3),(1,0),(1,1),(1,2),(2,0),(2,1),(3,0)]:\n"
           << "  print(repr(sp(p,q)), repr(mu(p,q)))\n";
    const std::string path =
        (tempfolder::OwnTempFolder("ztr-analysis-test") / "moments_oracle.py").string();
    FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
        return {};
    std::fputs(script.str().c_str(), file);
    std::fclose(file);
    FILE* pipe = popen(("/usr/bin/python3 " + path).c_str(), "r");
    std::vector<double> values;
    double a = 0;
    double b = 0;
    while (pipe != nullptr && std::fscanf(pipe, "%lf %lf", &a, &b) == 2) {
        values.push_back(a);
        values.push_back(b);
    }
    if (pipe != nullptr)
        pclose(pipe);
    return values;
}

TEST(Moments, AgreesWithTheOracleOverARegion) {
    constexpr int W = 40;
    constexpr int H = 30;
    const struct { int x0, y0, rw, rh; } regions[] = {{0, 0, W, H}, {5, 4, 20, 15}};
    for (const auto& r : regions) {
        AnalysisHost host(new CMoments);
        IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(W, H, IPL_DEPTH_8U));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                SetPixel(image, x, y, (x * 7 + y * 13) % 256);
        IplROI roi{0, r.x0, r.y0, r.rw, r.rh};
        image->roi = &roi;
        host.scheduler.ExpectMatrixOutput(0);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        image->roi = nullptr;
        const std::vector<double> oracle = OracleMoments(W, H, r.x0, r.y0, r.rw, r.rh);
        ASSERT_EQ(oracle.size(), 2u * CMoments::kRows) << "the oracle (python3-opencv) failed";
        IDTMatrix* table = host.scheduler.MatrixOutput(0);
        for (int row = 0; row < CMoments::kRows; ++row) {
            double spatial = 0;
            double central = 0;
            table->GetDoubleValue(row, 0, &spatial);
            table->GetDoubleValue(row, 1, &central);
            const double s = oracle[2 * static_cast<std::size_t>(row)];
            const double c = oracle[2 * static_cast<std::size_t>(row) + 1];
            EXPECT_NEAR(spatial, s, 1e-9 * std::max(1.0, std::fabs(s))) << row;
            EXPECT_NEAR(central, c, 1e-6 * std::max(1.0, std::fabs(c))) << row;
        }
        EXPECT_TRUE(host.MatrixValid(0));
    }
}

TEST(Moments, OnePixelRows) {
    AnalysisHost host(new CMoments);
    IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(8, 8, IPL_DEPTH_8U));
    SetPixel(image, 4, 2, 255);
    host.scheduler.ExpectMatrixOutput(0);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    double m00 = 0;
    double m10 = 0;
    host.scheduler.MatrixOutput(0)->GetDoubleValue(0, 0, &m00);
    host.scheduler.MatrixOutput(0)->GetDoubleValue(4, 0, &m10);
    EXPECT_DOUBLE_EQ(m00, 255);
    EXPECT_DOUBLE_EQ(m10, 1020);
}

}  // namespace
}  // namespace analysistest
