// The silhouette parameter vector: the writer's measurement on small figures (empty, one pixel, a
// quarter, the flags that switch parts off, 1-bit against 8-bit, bottom-up), and its readers:
// ManParamsExtract's items and ManParams' drawing.
#include <gtest/gtest.h>

#include <vector>

#include "analysis_host.h"
#include "man_params_draw.h"
#include "man_params_extract.h"
#include "man_params_vector.h"

namespace analysistest {
namespace {

using namespace ztr::analysis;
constexpr int X = kManParamsInvalid;

// A one-channel picture of the host with the given pixels set to 255 (8-bit) or 1 (1-bit).
IplImage* Picture(imagingtest::ImageScheduler& pins, int depth, int w, int h, bool bottomUp,
                  const std::vector<std::pair<int, int>>& set) {
    ZTR_IMAGE_INIT_DATA format = imagingtest::Format(w, h, depth);
    format.bFlipped = bottomUp ? TRUE : FALSE;
    IplImage* image = pins.SetInput(0, format);
    for (auto [x, row] : set) {
        auto* line = reinterpret_cast<unsigned char*>(image->imageData) + row * image->widthStep;
        if (depth == IPL_DEPTH_1U)
            line[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        else
            line[x] = 255;
    }
    return image;
}

std::vector<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pixels.push_back({x, y});
    return pixels;
}

TEST(ManParamsVector, SmallFiguresGiveTheDocumentedColumns) {
    imagingtest::ImageScheduler pins;
    ManParamsSelection noRect = kSelectAll;
    noRect[kSelectBRect] = false;
    ManParamsSelection noCog = kSelectAll;
    noCog[kSelectCog] = false;
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> pixels;
        ManParamsSelection selection;
        bool bottomUp;
        std::vector<int> head;  // columns 0 to 6
    } cases[] = {
        {"empty", {}, kSelectAll, false, {0, 20, 16, 0, 0, X, X}},
        {"empty bottom-up", {}, kSelectAll, true, {0, 20, 16, 0, 0, X, X}},
        {"one pixel", {{7, 5}}, kSelectAll, false, {1, 7, 5, 7, 5, 7, 5}},
        // memory row 5 of 16 is picture row 11; edges are 16 - row with no -1
        {"one pixel bottom-up", {{7, 5}}, kSelectAll, true, {1, 7, 11, 7, 11, 7, 11}},
        {"no rectangle", Block(2, 2, 10, 12), noRect, false, {80, X, X, X, X, 5, 6}},
        {"no centre", Block(2, 2, 10, 12), noCog, false, {80, 2, 2, 9, 11, X, X}},
    };
    for (const auto& c : cases) {
        IplImage* image = Picture(pins, IPL_DEPTH_8U, 20, 16, c.bottomUp, c.pixels);
        const ManParamsVector v = ComputeManParams(*image, c.selection);
        EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 7), c.head) << c.name;
        // The body needs both a rectangle and a centre; one pixel gives empty body regions.
        for (int column = kHeadX; column < kManParamsColumns; ++column)
            EXPECT_EQ(v[column], X) << c.name << " column " << column;
    }
}

TEST(ManParamsVector, AFigureGivesBodyPointsInItsQuarters) {
    imagingtest::ImageScheduler pins;
    // A figure filling the lower-right quarter of a 40 × 40 picture.
    IplImage* image = Picture(pins, IPL_DEPTH_8U, 40, 40, false, Block(20, 20, 40, 40));
    const ManParamsVector v = ComputeManParams(*image, kSelectAll);
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 7),
              (std::vector<int>{400, 20, 20, 39, 39, 29, 29}));
    // Left shoulder: centre of (20..28) × (20..28); right shoulder: (29..38) × (20..28).
    EXPECT_EQ(v[kShoulderLeftX], 24);
    EXPECT_EQ(v[kShoulderLeftY], 24);
    EXPECT_EQ(v[kShoulderRightX], 33);
    EXPECT_EQ(v[kShoulderRightY], 24);
    EXPECT_EQ(v[kHeadX], 28);
    EXPECT_EQ(v[kKneeLeftX], 24);
    EXPECT_EQ(v[kKneeLeftY], 33);
    EXPECT_EQ(v[kElbowLeftX], 21);
    // (elbow x - L) × (cy - T) = 1 × 9: too small a region for the left hand.
    EXPECT_EQ(v[kHandLeftX], X);
    EXPECT_EQ(v[kHandRightX], 36);
    for (int column = 0; column < kManParamsColumns; ++column) {
        if (column != kHandLeftX && column != kHandLeftY) {
            EXPECT_NE(v[column], X) << column;
        }
    }

    // The same figure as a 1-bit picture, and bottom-up in both depths, agree.
    for (bool bottomUp : {false, true}) {
        IplImage* eight = Picture(pins, IPL_DEPTH_8U, 40, 40, bottomUp, Block(20, 20, 40, 40));
        const ManParamsVector a = ComputeManParams(*eight, kSelectAll);
        IplImage* one = Picture(pins, IPL_DEPTH_1U, 40, 40, bottomUp, Block(20, 20, 40, 40));
        EXPECT_EQ(ComputeManParams(*one, kSelectAll), a) << bottomUp;
    }
}

TEST(ManParamsVector, ASmallUpperLeftQuarterGivesNoLeftArm) {
    imagingtest::ImageScheduler pins;
    // A thin figure: its upper-left quarter is 1 pixel wide, so (sx - L) × (cy - T) <= 10.
    IplImage* image = Picture(pins, IPL_DEPTH_8U, 30, 30, false, Block(10, 5, 13, 25));
    const ManParamsVector v = ComputeManParams(*image, kSelectAll);
    ASSERT_NE(v[kShoulderLeftX], X);
    EXPECT_EQ(v[kElbowLeftX], X);
    EXPECT_EQ(v[kHandLeftX], X);
    EXPECT_NE(v[kElbowRightX], X);
}

TEST(ManParamsVector, LargeFiguresKeepTheirCentre) {
    imagingtest::ImageScheduler pins;
    // 640 × 480 of 255: m10 passes 2^31, which 32-bit sums got wrong.
    IplImage* image = Picture(pins, IPL_DEPTH_8U, 640, 480, false, {});
    std::fill(image->imageData, image->imageData + image->imageSize, static_cast<char>(255));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(CentroidInRect(*image, 0, 0, 640, 480, &x, &y));
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 239);
}

ZTR_MATRIX_INIT_DATA VectorShape() {
    return {0, 1, kManParamsColumns};
}

TEST(ManParamsExtract, ItemsReadTheirColumnsAndValidity) {
    std::vector<double> vector(kManParamsColumns, X);
    vector[kBRectLeft] = 10;
    vector[kBRectTop] = 20;
    vector[kBRectRight] = 50;
    vector[kBRectBottom] = 90;
    vector[kHeadX] = 33;
    vector[kFootRightY] = 77;
    const struct {
        int item;
        int value;
        bool valid;
    } cases[] = {
        {5, 40, true},   // BRectWidth
        {6, 70, true},   // BRectHeight
        {9, 33, true},   // HeadX reads column 7
        {19, X, false},  // HandLeftX not found
        {30, 77, true},  // FootRightY reads column 28
    };
    for (const auto& c : cases) {
        AnalysisHost host(new CManParamsExtract);
        host.scheduler.SetMatrixInput(0, VectorShape());
        host.scheduler.SetMatrixValues(0, vector);
        host.scheduler.ExpectScalarOutput(0);
        ASSERT_EQ(host.SetInt(0, c.item), S_OK);
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{c.item});
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IDTScalar* out = host.scheduler.ScalarOutput(0);
        int value = 0;
        LONG valid = TRUE;
        out->GetIntValue(&value);
        out->GetValidFlag(&valid);
        EXPECT_EQ(value, c.value) << c.item;
        EXPECT_EQ(valid != FALSE, c.valid) << c.item;
    }
}

TEST(ManParamsExtract, RefusesOtherShapesAndItems) {
    for (ZTR_MATRIX_INIT_DATA shape :
         {ZTR_MATRIX_INIT_DATA{0, 1, 31}, ZTR_MATRIX_INIT_DATA{1, 1, 29}}) {
        AnalysisHost host(new CManParamsExtract);
        host.scheduler.SetMatrixInput(0, shape);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{kIncorrectVector});
    }
    // An item past the view would read past the vector.
    AnalysisHost host(new CManParamsExtract);
    EXPECT_EQ(host.SetInt(0, 31), E_FAIL);
    EXPECT_EQ(host.SetInt(0, -1), E_FAIL);
}

// Which memory rows of column x hold a non-zero pixel.
std::vector<int> SetRowsInColumn(const IplImage& image, int x) {
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y)
        if (reinterpret_cast<const unsigned char*>(image.imageData)[y * image.widthStep + x] != 0)
            rows.push_back(y);
    return rows;
}

TEST(ManParamsDraw, DrawsBoxCrossesAndBottomUpRows) {
    struct Case {
        const char* name;
        bool bottomUp;
        int right;  // the box's right edge
        bool boxDrawn;
        int crossRow;  // memory row of the cross at (70, 40)
    } cases[] = {
        {"top-down", false, 60, true, 40},
        {"right edge past the picture", false, 80, false, 40},
        {"bottom-up", true, 60, true, 200},
    };
    for (const auto& c : cases) {
        AnalysisHost host(new CManParamsDraw);
        ZTR_IMAGE_INIT_DATA format = imagingtest::Format(80, 240, IPL_DEPTH_8U);
        format.bFlipped = c.bottomUp ? TRUE : FALSE;
        host.scheduler.SetInput(0, format);
        host.scheduler.MakeInPlace(0);
        host.scheduler.SetMatrixInput(1, VectorShape());
        std::vector<double> v(kManParamsColumns, X);
        v[kBRectLeft] = 10;
        v[kBRectTop] = 100;
        v[kBRectRight] = c.right;
        v[kBRectBottom] = 120;
        v[kCogX] = 70;
        v[kCogY] = 40;
        host.scheduler.SetMatrixValues(1, v);
        ASSERT_EQ(host.SetInt(2, CManParamsDraw::kNoLines), S_OK);
        ASSERT_EQ(host.Ready(), S_OK) << c.name;
        ASSERT_EQ(host.Execute(), S_OK);
        const IplImage& image = *host.scheduler.OutputImage(0);
        // The cross's vertical arm: 11 rows around the centre, in light grey 170.
        std::vector<int> arm;
        for (int row = c.crossRow - 5; row <= c.crossRow + 5; ++row)
            arm.push_back(row);
        EXPECT_EQ(SetRowsInColumn(image, 70), arm) << c.name;
        const int boxRow = c.bottomUp ? 240 - 100 : 100;
        EXPECT_EQ(static_cast<unsigned char>(image.imageData[boxRow * image.widthStep + 20]),
                  c.boxDrawn ? 170 : 0)
            << c.name;
    }
}

TEST(ManParamsDraw, HierarchicalSkipsAnArmWithoutItsElbow) {
    AnalysisHost host(new CManParamsDraw);
    host.scheduler.SetInput(0, imagingtest::Format(100, 100, IPL_DEPTH_8U));
    host.scheduler.MakeInPlace(0);
    host.scheduler.SetMatrixInput(1, VectorShape());
    std::vector<double> v(kManParamsColumns, X);
    v[kCogX] = 50;
    v[kCogY] = 50;
    v[kShoulderLeftX] = 30;
    v[kShoulderLeftY] = 30;
    v[kHandLeftX] = 10;
    v[kHandLeftY] = 10;
    host.scheduler.SetMatrixValues(1, v);
    ASSERT_EQ(host.SetInt(0, 0), S_OK);  // no box
    ASSERT_EQ(host.SetInt(1, 0), S_OK);  // no crosses
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const IplImage& image = *host.scheduler.OutputImage(0);
    int set = 0;
    for (int i = 0; i < image.imageSize; ++i)
        set += image.imageData[i] != 0 ? 1 : 0;
    EXPECT_EQ(set, 0);
}

TEST(ManParamsDraw, GreyPicturesTakeTheColoursMean) {
    AnalysisHost host(new CManParamsDraw);
    host.scheduler.SetInput(0, imagingtest::Format(10, 10, IPL_DEPTH_8U));
    host.scheduler.SetMatrixInput(1, VectorShape());
    SetColourChooser([](COLORREF* colour, COLORREF*) {
        *colour = 0x000000FF;
        return true;
    });
    ASSERT_EQ(host.SetInt(3, 0), S_OK);
    // A cancelled chooser changes nothing.
    SetColourChooser([](COLORREF*, COLORREF*) { return false; });
    ASSERT_EQ(host.SetInt(4, 0), S_OK);
    SetColourChooser(nullptr);
    ASSERT_EQ(host.Ready(), S_OK);
    auto* block = static_cast<CManParamsDraw*>(host.block);
    EXPECT_EQ(block->DrawValue(CManParamsDraw::kBRectColour), 85);
    EXPECT_EQ(block->DrawValue(CManParamsDraw::kCogsColour), 170);
    // Two or four channels are refused.
    AnalysisHost other(new CManParamsDraw);
    other.scheduler.SetInput(0, imagingtest::Format(10, 10, IPL_DEPTH_8U, 4));
    other.scheduler.SetMatrixInput(1, VectorShape());
    EXPECT_EQ(other.Ready(), E_FAIL);
    EXPECT_EQ(other.TakeErrors(),
              std::vector<std::string>{"Only 1 or 3 channel images are supported.\n"});
}

}  // namespace
}  // namespace analysistest
