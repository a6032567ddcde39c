// DrawPoint: where the crosses and circles land (inclusive range, truncated real coordinates,
// bottom-up pictures), the drawing value of the chosen colour, an invalid matrix passing the
// picture through, the matrices it refuses and its 68-byte private data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis_extras_ids.h"
#include "extras_pins.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::Fill8;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kImage, kMatrix };
enum { kType, kSetColor };

// 68 bytes: the chosen colour, then sixteen custom colours.
std::vector<BYTE> ColourRecord(COLORREF colour) {
    std::vector<BYTE> record(68, 0);
    for (int i = 0; i < 4; ++i)
        record[static_cast<std::size_t>(i)] = (colour >> (8 * i)) & 0xFF;
    return record;
}

struct Drawn {
    explicit Drawn(int channels, bool flipped = false) {
        host.Connect();
        image = FeedImage(host.scheduler, kImage, {20, 16, IPL_DEPTH_8U, channels, flipped});
    }
    void Colour(COLORREF colour) {
        std::vector<BYTE> record = ColourRecord(colour);
        ASSERT_EQ(host.block()->LoadPrivateData(68, record.data()), S_OK);
    }
    IDTMatrix* Points(const std::vector<int>& xy) {
        return extrastest::FeedIntMatrix(host.scheduler, kMatrix, static_cast<int>(xy.size() / 2),
                                         2, xy);
    }
    HRESULT Run() {
        EXPECT_EQ(host.Check(), S_OK);
        EXPECT_EQ(host.Init(), S_OK);
        Fill8(image, 0);
        return host.Execute();
    }
    // The marked pixels of channel 0 as (x, row) pairs, in the picture the output is (drawn in
    // place).
    std::vector<std::pair<int, int>> Marked(int channel = 0) {
        std::vector<std::pair<int, int>> marked;
        IplImage* out = image;
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x)
                if (At<std::uint8_t>(out, x * out->nChannels + channel, y) != 0)
                    marked.push_back({x, y});
        return marked;
    }

    GenericHost host{CLSID_AnalysisExtrasDrawPoint};
    IplImage* image = nullptr;
};

std::vector<std::pair<int, int>> Cross(int x, int y, int width, int height) {
    std::vector<std::pair<int, int>> marked;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if ((row == y && col >= x - 3 && col <= x + 3) ||
                (col == x && row >= y - 3 && row <= y + 3))
                marked.push_back({col, row});
    return marked;
}

TEST(DrawPoint, CrossesLandOnThePointsWithinTheInclusiveRange) {
    struct Case {
        const char* name;
        std::vector<int> xy;
        bool flipped;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"inside", {5, 6}, false, Cross(5, 6, 20, 16)},
        {"x = width is drawn, clipped", {20, 4}, false, Cross(20, 4, 20, 16)},
        {"beyond the width is skipped", {21, 4}, false, {}},
        {"negative is skipped", {-1, 4}, false, {}},
        {"bottom-up: y counted from the top as seen", {5, 6}, true, Cross(5, 16 - 6, 20, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d(1, c.flipped);
        d.Colour(RGB(90, 90, 90));
        d.Points(c.xy);
        ASSERT_EQ(d.Run(), S_OK);
        EXPECT_EQ(d.Marked(), c.expected);
    }
}

TEST(DrawPoint, RealCoordinatesAreTruncated) {
    Drawn d(1);
    d.Colour(RGB(90, 90, 90));
    auto* matrix = extrastest::As<IDTMatrix>(
        d.host.scheduler.SetInput(kMatrix, CLSID_DTMatrix, extrastest::MatrixInit(true, 1, 2)),
        IID_IDTMatrix);
    double xy[] = {2.9, 4.9};
    matrix->SetDoubleMatrix(xy);
    matrix->SetValidFlag(TRUE);
    ASSERT_EQ(d.Run(), S_OK);
    EXPECT_EQ(d.Marked(), Cross(2, 4, 20, 16));
}

TEST(DrawPoint, CircleOfRadiusTwo) {
    Drawn d(1);
    d.Colour(RGB(90, 90, 90));
    ASSERT_EQ(d.host.SetInt(kType, 1), S_OK);
    d.Points({8, 8});
    ASSERT_EQ(d.Run(), S_OK);
    const auto marked = d.Marked();
    EXPECT_FALSE(marked.empty());
    for (const auto& [x, y] : marked) {
        const int r2 = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        EXPECT_TRUE(r2 >= 1 && r2 <= 8) << x << "," << y;
    }
    EXPECT_EQ(d.host.manager.Calls(), std::vector<std::string>{"SetIcon 1"});
}

TEST(DrawPoint, DrawingValueOfTheChosenColour) {
    struct Case {
        int channels;
        COLORREF colour;
        int expected[3];  // the marked pixel's channels
    };
    const Case cases[] = {
        {3, RGB(255, 0, 0), {0, 0, 255}},  // 16711680: red is the third of B, G, R
        {3, RGB(10, 20, 30), {30, 20, 10}},
        {1, RGB(255, 0, 0), {85}},
        {1, RGB(10, 20, 31), {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Drawn d(c.channels);
        d.Colour(c.colour);
        d.Points({5, 6});
        ASSERT_EQ(d.Run(), S_OK);
        IplImage* out = d.image;
        for (int k = 0; k < c.channels; ++k)
            EXPECT_EQ(At<std::uint8_t>(out, 5 * c.channels + k, 6), c.expected[k]) << k;
    }
}

TEST(DrawPoint, AnInvalidMatrixLeavesThePictureUntouched) {
    Drawn d(1);
    d.Colour(RGB(90, 90, 90));
    d.Points({5, 6})->SetValidFlag(FALSE);
    ASSERT_EQ(d.Run(), S_OK);
    EXPECT_TRUE(d.Marked().empty());
    EXPECT_EQ(d.host.scheduler.OpenLocks(), 0);
}

TEST(DrawPoint, CheckRefusesMatricesOfOtherThanTwoColumns) {
    for (int columns : {1, 3}) {
        GenericHost host(CLSID_AnalysisExtrasDrawPoint);
        host.Connect();
        FeedImage(host.scheduler, kImage, {20, 16});
        host.scheduler.SetInput(kMatrix, CLSID_DTMatrix, extrastest::MatrixInit(false, 3, columns));
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"The input matrix must have two columns.\n"});
    }
}

TEST(DrawPoint, PrivateDataIsTheColourAndSixteenCustomColours) {
    GenericHost host(CLSID_AnalysisExtrasDrawPoint);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 68u);
    std::vector<BYTE> saved(68, 0xEE);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, std::vector<BYTE>(68, 0));  // a new block: all zero
    std::vector<BYTE> record = ColourRecord(0x00302010);
    record[67] = 0x42;
    for (DWORD wrong : {67u, 69u})
        EXPECT_EQ(host.block()->LoadPrivateData(wrong, record.data()), E_FAIL);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, std::vector<BYTE>(68, 0));
    ASSERT_EQ(host.block()->LoadPrivateData(68, record.data()), S_OK);
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(saved, record);
}

}  // namespace
