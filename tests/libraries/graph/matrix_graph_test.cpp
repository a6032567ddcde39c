// The vector X-Y graph: the shapes it takes, the curve it shows, and its private data.
#include <gtest/gtest.h>

#include <cstring>

#include "graph_clsids.h"
#include "graph_host.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::Bytes;
using graphtest::GraphHost;

enum { kFadeAmount = 5 };

Bytes MatrixFormat(bool isFloat, int rows, int cols) {
    Bytes data(12);
    ztr::le::StoreU32(data.data(), isFloat ? 1 : 0);
    ztr::le::StoreU32(data.data() + 4, static_cast<DWORD>(rows));
    ztr::le::StoreU32(data.data() + 8, static_cast<DWORD>(cols));
    return data;
}

IDTMatrix* AsMatrix(IZontaraDatatype* object) {
    void* typed = nullptr;
    object->QueryInterface(IID_IDTMatrix, &typed);
    auto* matrix = static_cast<IDTMatrix*>(typed);
    matrix->Release();  // the scheduler keeps the object
    return matrix;
}

struct ShapeCase {
    int xRows, xCols, yRows, yCols;
    const char* error;  // nullptr: accepted
};

class MatrixShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MatrixShapes, OnlyTwoVectorsOfOneShapeAreTaken) {
    const ShapeCase& c = GetParam();
    GraphHost host(CLSID_MtrXvsYGraph);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTMatrix, MatrixFormat(true, c.xRows, c.xCols));
    host.scheduler.SetInput(1, CLSID_DTMatrix, MatrixFormat(true, c.yRows, c.yCols));
    if (c.error == nullptr) {
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_NE(graphtest::GraphWindow(), nullptr);
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    } else {
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
    host.Done();
    EXPECT_EQ(graphtest::GraphWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MatrixShapes,
    ::testing::Values(
        ShapeCase{1, 5, 1, 5, nullptr}, ShapeCase{5, 1, 5, 1, nullptr},
        ShapeCase{1, 1, 1, 1, nullptr},
        ShapeCase{3, 4, 3, 4,
                  "The input matrixes must be vectors (e.g. almost one dimension must be 1.\n)"},
        ShapeCase{1, 5, 5, 1, "The input matrixes must have the same dimensions.\n"}));

class MatrixGraph : public ::testing::Test {
protected:
    // The whole trail in the plot colour, so that it is told by its colour.
    void Run(bool isFloat = true) {
        host.Connect();
        ASSERT_EQ(host.SetDouble(kFadeAmount, 0.0), S_OK);
        x = AsMatrix(host.scheduler.SetInput(0, CLSID_DTMatrix, MatrixFormat(isFloat, 1, 5)));
        y = AsMatrix(host.scheduler.SetInput(1, CLSID_DTMatrix, MatrixFormat(isFloat, 1, 5)));
        x->SetValidFlag(TRUE);
        y->SetValidFlag(TRUE);
        ASSERT_EQ(host.Init(), S_OK);
        window = graphtest::GraphWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { host.Done(); }

    GraphHost host{CLSID_MtrXvsYGraph};
    IDTMatrix* x = nullptr;
    IDTMatrix* y = nullptr;
    QWidget* window = nullptr;
};

// A pair of vectors tracing a square: the window shows its corners in the plot colour.
TEST_F(MatrixGraph, TheWindowShowsTheVectorsAgainstEachOther) {
    Run();
    double xs[5] = {-50, 50, 50, -50, -50};
    double ys[5] = {-50, -50, 50, 50, -50};
    x->SetDoubleMatrix(xs);
    y->SetDoubleMatrix(ys);
    ASSERT_EQ(host.Execute(), S_OK);
    const QImage image = graphtest::Grab(window);
    graphtest::SaveShot(image, "graph_matrix_window");
    EXPECT_EQ(image.size(), QSize(350, 310));
    // The square's sides cross the middle of the plot's left and right quarters.
    int yellow = 0;
    for (int row = 0; row < image.height(); ++row)
        yellow += image.pixel(image.width() / 2, row) == qRgb(255, 255, 0) ? 1 : 0;
    EXPECT_GE(yellow, 2 * 4);  // two sides of the default 4-pixel pen cross the middle column
}

TEST_F(MatrixGraph, IntegerVectorsArePlottedLikeTheirDoubles) {
    Run(false);
    int xs[5] = {-50, 50, 50, -50, -50};
    int ys[5] = {-50, -50, 50, 50, -50};
    x->SetIntMatrix(xs);
    y->SetIntMatrix(ys);
    ASSERT_EQ(host.Execute(), S_OK);
    const QImage ints = graphtest::Grab(window);
    host.Done();

    GraphHost doubles(CLSID_MtrXvsYGraph);
    doubles.Connect();
    ASSERT_EQ(doubles.SetDouble(kFadeAmount, 0.0), S_OK);
    auto* dx = AsMatrix(doubles.scheduler.SetInput(0, CLSID_DTMatrix, MatrixFormat(true, 1, 5)));
    auto* dy = AsMatrix(doubles.scheduler.SetInput(1, CLSID_DTMatrix, MatrixFormat(true, 1, 5)));
    double fx[5] = {-50, 50, 50, -50, -50};
    double fy[5] = {-50, -50, 50, 50, -50};
    dx->SetDoubleMatrix(fx);
    dy->SetDoubleMatrix(fy);
    dx->SetValidFlag(TRUE);
    dy->SetValidFlag(TRUE);
    ASSERT_EQ(doubles.Init(), S_OK);
    ASSERT_EQ(doubles.Execute(), S_OK);
    EXPECT_EQ(graphtest::Grab(graphtest::GraphWindow()), ints);
    doubles.Done();
}

TEST_F(MatrixGraph, AnInvalidVectorClearsTheCurve) {
    Run();
    double xs[5] = {-50, 50, 50, -50, -50};
    x->SetDoubleMatrix(xs);
    y->SetDoubleMatrix(xs);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto yellow = [](const QImage& image) {
        int count = 0;
        for (int r = 0; r < image.height(); ++r)
            for (int c = 0; c < image.width(); ++c)
                count += image.pixel(c, r) == qRgb(255, 255, 0) ? 1 : 0;
        return count;
    };
    EXPECT_GT(yellow(graphtest::Grab(window)), 100);
    y->SetValidFlag(FALSE);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(yellow(graphtest::Grab(window)), 0);
}

TEST(MatrixGraphData, PrivateDataHoldsColoursFontAndWindowAndRestoresThem) {
    GraphHost host(CLSID_MtrXvsYGraph);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 248u);
    Bytes data(size, 0xEE);
    ASSERT_EQ(host.block()->SavePrivateData(data.data()), S_OK);
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 0), RGB(255, 255, 0));
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 4), RGB(0, 128, 0));
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 8), RGB(0, 0, 0));
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 12), RGB(100, 100, 100));
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 16), RGB(192, 192, 192));
    EXPECT_EQ(ztr::le::LoadI32(data.data() + 20), -11);  // 8.5 points on a 96-dpi screen
    EXPECT_STREQ(reinterpret_cast<const char*>(data.data() + 48), "Tahoma");
    EXPECT_EQ(Bytes(data.begin() + 80, data.begin() + 144), Bytes(64, 0));
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 144 + 8), 1u);  // "Minimize with GUI" on
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 240), RGB(255, 255, 0));

    // A patch saved with a blue background and other custom colours shows them when run.
    ztr::le::StoreU32(data.data() + 8, RGB(0, 0, 200));
    ztr::le::StoreU32(data.data() + 80, RGB(1, 2, 3));
    ASSERT_EQ(host.block()->LoadPrivateData(size, data.data()), S_OK);
    Bytes again(size, 0);
    ASSERT_EQ(host.block()->SavePrivateData(again.data()), S_OK);
    EXPECT_EQ(again, data);
    // A record of another size is not taken.
    Bytes shorter(100, 0);
    ASSERT_EQ(host.block()->LoadPrivateData(100, shorter.data()), S_OK);
    ASSERT_EQ(host.block()->SavePrivateData(again.data()), S_OK);
    EXPECT_EQ(again, data);

    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTMatrix, MatrixFormat(true, 5, 1));
    host.scheduler.SetInput(1, CLSID_DTMatrix, MatrixFormat(true, 5, 1));
    ASSERT_EQ(host.Init(), S_OK);
    const QImage image = graphtest::Grab(graphtest::GraphWindow());
    int blue = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c)
            blue += image.pixel(c, r) == qRgb(0, 0, 200) ? 1 : 0;
    EXPECT_GT(blue, 350 * 310 / 2);
    host.Done();
}

}  // namespace
