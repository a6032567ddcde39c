// ExtractColorDistribution: the histogram learned from a selection given on its input, or
// received ready, the back projection it outputs, which source wins in a pass, the histogram
// output and the private data, and the formats it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analysis_extras_ids.h"
#include "extras_pins.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kImage, kSelection, kHistogram };
enum { kSaturation, kBrightness, kBars, kOutputHist };
constexpr int kW = 64;
constexpr int kH = 48;
const char* const kUpdated = "ExtractColorDistribution - Histogram Updated\n";

// A blue square (8 x 8 from (x, y) of the picture as seen) on grey; `flipped` stores the rows
// bottom-up.
void DrawSquare(IplImage* image, int x0, int y0, bool flipped) {
    for (int y = 0; y < kH; ++y) {
        const int row = flipped ? kH - 1 - y : y;
        for (int x = 0; x < kW; ++x) {
            const bool in = x >= x0 && x < x0 + 8 && y >= y0 && y < y0 + 8;
            At<std::uint8_t>(image, 3 * x, row) = in ? 255 : 120;
            At<std::uint8_t>(image, 3 * x + 1, row) = in ? 40 : 120;
            At<std::uint8_t>(image, 3 * x + 2, row) = in ? 0 : 120;
        }
    }
}

struct Tracker {
    explicit Tracker(bool flipped = false) {
        host.Connect();
        image = FeedImage(host.scheduler, kImage, {kW, kH, IPL_DEPTH_8U, 3, flipped});
        selection = extrastest::FeedIntMatrix(host.scheduler, kSelection, 2, 2, {0, 0, 0, 0});
    }
    HRESULT Run() {
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
        return host.Start();
    }
    // The selection input gets the corners, as its producer's unlock hands them over.
    void Select(int x0, int y0, int x1, int y1) {
        int corners[] = {x0, y0, x1, y1};
        selection->SetIntMatrix(corners);
        ASSERT_TRUE(host.scheduler.RunInputCallback(kSelection));
    }
    int Projected(int x, int y) { return At<std::uint8_t>(OutputImage(host.scheduler), x, y); }
    int Updates() {
        int n = 0;
        for (const auto& text : host.manager.Texts(ZTRM_MESSAGE_LEVEL))
            n += text == kUpdated;
        return n;
    }

    GenericHost host{CLSID_AnalysisExtrasExtractColorDistribution};
    IplImage* image = nullptr;
    IDTMatrix* selection = nullptr;
};

TEST(ExtractColorDistribution, LearnsFromTheSelectionAndProjectsTheMatchingHue) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "bottom-up" : "top-down");
        Tracker t(flipped);
        ASSERT_EQ(t.Run(), S_OK);
        DrawSquare(t.image, 10, 6, flipped);
        t.Select(11, 7, 17, 13);  // corners as seen, whatever the rows' order
        ASSERT_EQ(t.host.Execute(), S_OK);
        EXPECT_EQ(t.Updates(), 1);
        // The output is top-down whatever the input: the square where it is seen.
        EXPECT_EQ(t.Projected(12, 8), 255);
        EXPECT_EQ(t.Projected(40, 30), 0);
        // The next frames move the square; the histogram stays and follows it.
        DrawSquare(t.image, 30, 25, flipped);
        ASSERT_EQ(t.host.Execute(), S_OK);
        EXPECT_EQ(t.Projected(33, 28), 255);
        EXPECT_EQ(t.Projected(12, 8), 0);
        EXPECT_EQ(t.Updates(), 1);
        EXPECT_TRUE(t.host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
}

TEST(ExtractColorDistribution, SelectionWithoutWidthOrHeightChangesNothing) {
    Tracker t;
    ASSERT_EQ(t.Run(), S_OK);
    DrawSquare(t.image, 10, 6, false);
    t.Select(12, 7, 12, 13);
    t.Select(11, 9, 17, 9);
    ASSERT_EQ(t.host.Execute(), S_OK);
    EXPECT_EQ(t.Updates(), 0);
    EXPECT_EQ(t.Projected(12, 8), 0);  // no histogram learned: nothing projects
}

TEST(ExtractColorDistribution, ReceivedHistogramWinsOverASelectionOfTheSamePass) {
    GenericHost host(CLSID_AnalysisExtrasExtractColorDistribution);
    host.Connect();
    IplImage* image = FeedImage(host.scheduler, kImage, {kW, kH, IPL_DEPTH_8U, 3});
    IDTMatrix* selection =
        extrastest::FeedIntMatrix(host.scheduler, kSelection, 2, 2, {11, 7, 17, 13});
    auto* histogram = extrastest::As<IDTMatrix>(
        host.scheduler.SetInput(kHistogram, CLSID_DTMatrix, extrastest::MatrixInit(true, 20, 1)),
        IID_IDTMatrix);
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    DrawSquare(image, 10, 6, false);
    // Every bar 100 but the square's (hue 115 of 1..180 in 20 bars: bar 12), which is 0.
    std::vector<double> bars(20, 100.0);
    bars[12] = 0.0;
    histogram->SetDoubleMatrix(bars.data());
    histogram->SetValidFlag(TRUE);
    ASSERT_TRUE(host.scheduler.RunInputCallback(kHistogram));
    ASSERT_TRUE(host.scheduler.RunInputCallback(kSelection));
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* out = OutputImage(host.scheduler);
    EXPECT_EQ(At<std::uint8_t>(out, 12, 8), 0);  // the received bars, not the learned ones
    EXPECT_TRUE(host.manager.Texts(ZTRM_MESSAGE_LEVEL).empty());
    // The selection waited and is learned now.
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At<std::uint8_t>(out, 12, 8), 255);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL), std::vector<std::string>{kUpdated});
    // "Output Hist." gives the received bars (the learned ones stay in the tracker).
    ASSERT_EQ(host.Command(kOutputHist), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(extrastest::RealElements(host.scheduler.Output(1), 20), bars);
}

TEST(ExtractColorDistribution, HistogramOutputIsZerosBeforeAnyHistogram) {
    for (int bars : {20, 37}) {
        SCOPED_TRACE(bars);
        Tracker t;
        ASSERT_EQ(t.host.SetInt(kBars, bars), S_OK);
        ASSERT_EQ(t.Run(), S_OK);
        ASSERT_EQ(t.host.Command(kOutputHist), S_OK);
        ASSERT_EQ(t.host.Execute(), S_OK);
        EXPECT_EQ(extrastest::RealElements(t.host.scheduler.Output(1), bars),
                  std::vector<double>(static_cast<std::size_t>(bars), 0.0));
    }
}

DWORD PrivateSize(GenericHost& host) {
    DWORD size = 12345;
    EXPECT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    return size;
}

// The patch file keeps 20 bars (80 bytes) for 20 bars or fewer and every bar beyond that.
TEST(ExtractColorDistribution, PrivateDataHoldsTheTrackersBars) {
    struct Case {
        int bars;
        DWORD size;
    };
    for (const Case& c : {Case{20, 80}, Case{120, 480}}) {
        SCOPED_TRACE(c.bars);
        Tracker t;
        EXPECT_EQ(PrivateSize(t.host), 0u);  // no histogram yet
        ASSERT_EQ(t.host.SetInt(kBars, c.bars), S_OK);
        ASSERT_EQ(t.Run(), S_OK);
        ASSERT_EQ(PrivateSize(t.host), c.size);
        DrawSquare(t.image, 10, 6, false);
        t.Select(11, 7, 17, 13);
        ASSERT_EQ(t.host.Execute(), S_OK);
        std::vector<BYTE> saved(c.size + 8, 0xEE);
        ASSERT_EQ(t.host.block()->SavePrivateData(saved.data()), S_OK);
        EXPECT_EQ(saved[c.size], 0xEE);  // nothing written past the record
        float highest = 0;
        for (DWORD k = 0; k < c.size / 4; ++k) {
            float value = 0;
            std::memcpy(&value, saved.data() + 4 * k, 4);
            highest = std::max(highest, value);
        }
        EXPECT_FLOAT_EQ(highest, 255.0F);

        // Loaded into a new block, the bars project the square without a selection.
        Tracker loaded;
        ASSERT_EQ(loaded.host.SetInt(kBars, c.bars), S_OK);
        ASSERT_EQ(loaded.host.block()->LoadPrivateData(c.size, saved.data()), S_OK);
        ASSERT_EQ(loaded.Run(), S_OK);
        DrawSquare(loaded.image, 10, 6, false);
        ASSERT_EQ(loaded.host.Execute(), S_OK);
        EXPECT_EQ(loaded.Projected(12, 8), 255);
        EXPECT_EQ(loaded.Updates(), 0);
    }
    // More bytes than any histogram holds are cut, never written past the store.
    Tracker t;
    std::vector<BYTE> huge(4096, 0);
    EXPECT_EQ(t.host.block()->LoadPrivateData(static_cast<DWORD>(huge.size()), huge.data()), S_OK);
}

TEST(ExtractColorDistribution, RefusesWhatItCannotTrackOrRead) {
    struct Case {
        const char* name;
        extrastest::ImageFormat image;
        bool selection, selectionReal;
        int selectionRows, selectionCols;
        bool histogram, histogramReal;
        int histogramRows, histogramCols;
        bool init;  // refused by Init, else by Check
        const char* message;
    };
    const Case cases[] = {
        {"grey picture",
         {kW, kH},
         true,
         false,
         2,
         2,
         false,
         false,
         0,
         0,
         true,
         "CExtractColorDistribution::Init -- Invalid Input, Only RGB 24 bit\n"},
        {"no selection nor histogram",
         {kW, kH, IPL_DEPTH_8U, 3},
         false,
         false,
         0,
         0,
         false,
         false,
         0,
         0,
         false,
         "CExtractColorDistribution::Init -- Almost one of the 'Selection_Rect' or 'Histogram' "
         "inputs must be connected.\n"},
        {"real selection",
         {kW, kH, IPL_DEPTH_8U, 3},
         true,
         true,
         2,
         2,
         false,
         false,
         0,
         0,
         false,
         "CExtractColorDistribution::Init -- Invalid Rectangle Input, the matrix must be "
         "integer\n"},
        {"3 x 2 selection",
         {kW, kH, IPL_DEPTH_8U, 3},
         true,
         false,
         3,
         2,
         false,
         false,
         0,
         0,
         false,
         "CExtractColorDistribution::Init -- Invalid Rectangle Input, the matrix must be 2x2\n"},
        {"integer histogram",
         {kW, kH, IPL_DEPTH_8U, 3},
         false,
         false,
         0,
         0,
         true,
         false,
         20,
         1,
         false,
         "CExtractColorDistribution::Init -- Invalid Histogram Input, the vector must be float\n"},
        {"1 x 1 histogram",
         {kW, kH, IPL_DEPTH_8U, 3},
         false,
         false,
         0,
         0,
         true,
         true,
         1,
         1,
         false,
         "CExtractColorDistribution::Init -- Invalid Histogram Input: must be a row or column "
         "vector with same lenght of the 'Hist. Bars' parameter.\n"},
        {"row of 20",
         {kW, kH, IPL_DEPTH_8U, 3},
         false,
         false,
         0,
         0,
         true,
         true,
         1,
         20,
         false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AnalysisExtrasExtractColorDistribution);
        host.Connect();
        FeedImage(host.scheduler, kImage, c.image);
        if (c.selection)
            host.scheduler.SetInput(
                kSelection, CLSID_DTMatrix,
                extrastest::MatrixInit(c.selectionReal, c.selectionRows, c.selectionCols));
        if (c.histogram)
            host.scheduler.SetInput(
                kHistogram, CLSID_DTMatrix,
                extrastest::MatrixInit(c.histogramReal, c.histogramRows, c.histogramCols));
        const HRESULT init = host.Init();
        EXPECT_EQ(init, c.init ? E_FAIL : S_OK);
        if (!c.init) {
            EXPECT_EQ(host.Check(), c.message == nullptr ? S_OK : E_FAIL);
        }
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        if (c.message == nullptr)
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
    }
}

}  // namespace
