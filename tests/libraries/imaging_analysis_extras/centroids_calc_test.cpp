// CentroidsCalc: the silhouette vector of generated figures (boxes, points, empty and bright
// pictures, bottom-up and 1-bit), the flags that choose its elements, the formats it refuses, the
// picture's own region of interest kept, and its 64-byte private data.
#include <gtest/gtest.h>

#include <climits>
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

constexpr int kInvalid = INT_MIN;
constexpr int N = kInvalid;  // short for the tables
constexpr int kColumns = 29;

// A rectangle of set pixels, both corners included.
struct Box {
    int x0, y0, x1, y1;
};

struct Picture {
    int width = 20;
    int height = 16;
    int depth = IPL_DEPTH_8U;
    bool flipped = false;
    std::vector<Box> boxes;  // in memory rows
    std::uint8_t value = 255;
};

void Paint(IplImage* image, const Picture& p) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->widthStep; ++x)
            At<std::uint8_t>(image, x, y) = 0;
    for (const Box& b : p.boxes) {
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                if (p.depth == IPL_DEPTH_1U)
                    At<std::uint8_t>(image, x / 8, y) |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                else
                    At<std::uint8_t>(image, x, y) = p.value;
            }
        }
    }
}

// 64 bytes: fourteen flags, then the dialog's x and y.
std::vector<BYTE> Record(const std::vector<std::int32_t>& flags, std::int32_t x = -99999,
                         std::int32_t y = -99999) {
    std::vector<BYTE> bytes;
    auto put = [&bytes](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    for (std::int32_t f : flags)
        put(f);
    put(x);
    put(y);
    return bytes;
}

std::vector<std::int32_t> AllFlags() {
    return std::vector<std::int32_t>(14, 1);
}

struct Centroids {
    Centroids() { host.Connect(); }

    std::vector<int> Run(const Picture& p) {
        image = FeedImage(host.scheduler, 0, {p.width, p.height, p.depth, 1, p.flipped});
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
        Paint(image, p);
        EXPECT_EQ(host.Execute(), S_OK);
        std::vector<int> out = extrastest::IntElements(host.scheduler.Output(0), kColumns);
        EXPECT_EQ(host.Done(), S_OK);
        return out;
    }
    void Flags(const std::vector<std::int32_t>& flags) {
        std::vector<BYTE> bytes = Record(flags);
        ASSERT_EQ(host.block()->LoadPrivateData(64, bytes.data()), S_OK);
    }
    std::vector<BYTE> Saved() {
        DWORD size = 0;
        EXPECT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
        std::vector<BYTE> bytes(size);
        EXPECT_EQ(host.block()->SavePrivateData(bytes.data()), S_OK);
        return bytes;
    }

    GenericHost host{CLSID_AnalysisExtrasCentroidsCalc};
    IplImage* image = nullptr;
};

// A box of 16 x 14 pixels: wide enough for the left elbow, too narrow for the left hand.
const Box kWide{2, 1, 17, 14};
// A box of 8 x 12 pixels: the left quarter is too small for the left elbow.
const Box kNarrow{4, 2, 11, 13};

// GCC 12 at -O3 takes the vectors of this test's table of cases for ones that may be destroyed
// uninitialised (a false -Wmaybe-uninitialized): every case is constructed before use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(CentroidsCalc, VectorOfGeneratedSilhouettes) {
    struct Case {
        const char* name;
        Picture picture;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"empty picture: the start rectangle, a weightless centre of gravity",
         {.boxes = {}},
         {0, 20, 16, 0, 0, 0, 0, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        {"single pixel: no area, the point as rectangle and centre, no body point",
         {.boxes = {{5, 6, 5, 6}}},
         {0, 5, 6, 5, 6, 5, 6, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        {"vertical line: no width, no body point",
         {.boxes = {{5, 2, 5, 10}}},
         {0, 5, 2, 5, 10, 5, 6, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}},
        {"wide box: left hand's quarter of 6 square pixels is too small",
         {.boxes = {kWide}},
         {224, 2, 1, 17, 14, 9, 7, 8,  1,  5,  3, 12, 3,  3, 3,
          14,  3, N, N,  15, 3, 5, 10, 12, 10, 5, 11, 12, 11}},
        {"narrow box: left elbow's quarter of 5 square pixels is too small, the right side is not",
         {.boxes = {kNarrow}},
         {96, 4, 2, 11, 13, 7, 7, 6, 2, 5, 4, 8,  4, N, N,
          9,  4, N, N,  9,  4, 5, 9, 8, 9, 5, 10, 8, 10}},
        {"1-bit wide box: bits weigh as bytes do",
         {.depth = IPL_DEPTH_1U, .boxes = {kWide}},
         {224, 2, 1, 17, 14, 9, 7, 8,  1,  5,  3, 12, 3,  3, 3,
          14,  3, N, N,  15, 3, 5, 10, 12, 10, 5, 11, 12, 11}},
        {"pixel value weighs: a dim box measures as a bright one",
         {.boxes = {kWide}, .value = 1},
         {224, 2, 1, 17, 14, 9, 7, 8,  1,  5,  3, 12, 3,  3, 3,
          14,  3, N, N,  15, 3, 5, 10, 12, 10, 5, 11, 12, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centroids block;
        EXPECT_EQ(block.Run(c.picture), c.expected);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The centre of gravity weighs by value: a bright half pulls it over.
TEST(CentroidsCalc, CentreOfGravityFollowsTheWeights) {
    Centroids block;
    Picture p{.boxes = {{0, 0, 9, 15}}, .value = 1};
    block.image = FeedImage(block.host.scheduler, 0, {20, 16});
    ASSERT_EQ(block.host.Init(), S_OK);
    ASSERT_EQ(block.host.Check(), S_OK);
    Paint(block.image, p);
    for (int y = 0; y < 16; ++y)
        for (int x = 10; x < 20; ++x)
            At<std::uint8_t>(block.image, x, y) = 3;  // weight 3 on the right half
    ASSERT_EQ(block.host.Execute(), S_OK);
    const auto out = extrastest::IntElements(block.host.scheduler.Output(0), kColumns);
    // x: (1 * 45 + 3 * 145) * 16 / (16 * 40) = 12; y: 7.5 truncated.
    EXPECT_EQ(out[5], 12);
    EXPECT_EQ(out[6], 7);
}

// A bottom-up picture: the rectangle's rows are H minus the memory rows, the centres' rows the
// height minus the measured row.
TEST(CentroidsCalc, BottomUpPictureCountsRowsFromTheTop) {
    Centroids block;
    const auto out = block.Run({.flipped = true, .boxes = {kWide}});
    ASSERT_EQ(block.image->origin, IPL_ORIGIN_BL);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 7),
              (std::vector<int>{224, 2, 2, 17, 15, 9, 9}));
}

// A bright picture of 640 x 480 has first moments beyond 32 bits (255 times the coordinate sums
// reach 2.5e10): they are kept whole, so the centres stay in the picture's middle.
TEST(CentroidsCalc, MomentsBeyondThirtyTwoBitsGiveTheRightCentres) {
    Centroids block;
    const auto out = block.Run({.width = 640, .height = 480, .boxes = {{0, 0, 639, 479}}});
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 13),
              (std::vector<int>{307200, 0, 0, 639, 479, 319, 239, 318, 59, 159, 119, 478, 119}));
    EXPECT_EQ(out[21], 159);  // left knee x
    EXPECT_EQ(out[24], 358);  // right knee y: rows 239 to 478
}

TEST(CentroidsCalc, FlagsChooseTheElements) {
    struct Case {
        const char* name;
        std::vector<int> clearedFlags;
        std::vector<int> expected;
    };
    const std::vector<int> all = {224, 2, 1, 17, 14, 9, 7, 8,  1,  5,  3, 12, 3,  3, 3,
                                  14,  3, N, N,  15, 3, 5, 10, 12, 10, 5, 11, 12, 11};
    auto without = [&all](std::vector<int> columns) {
        std::vector<int> v = all;
        for (int c : columns)
            v[static_cast<std::size_t>(c)] = N;
        return v;
    };
    const Case cases[] = {
        {"no area: the rest stands", {0}, without({0})},
        {"no rectangle: the area and centre of gravity only",
         {1},
         without({1,  2,  3,  4,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})},
        {"no area, no rectangle: no scan", {0, 1}, without({0,  1,  2,  3,  4,  7,  8,  9,  10,
                                                            11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                            20, 21, 22, 23, 24, 25, 26, 27, 28})},
        {"no centre of gravity: no body point", {2}, without({5,  6,  7,  8,  9,  10, 11, 12,
                                                              13, 14, 15, 16, 17, 18, 19, 20,
                                                              21, 22, 23, 24, 25, 26, 27, 28})},
        {"no left shoulder: no head, left elbow or left hand",
         {4},
         without({7, 8, 9, 10, 13, 14, 17, 18})},
        {"no right elbow: no right hand", {7}, without({15, 16, 19, 20})},
        {"no left knee: no left foot", {10}, without({21, 22, 25, 26})},
        {"no head: the shoulders stand", {3}, without({7, 8})},
        {"no right foot only", {13}, without({27, 28})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centroids block;
        std::vector<std::int32_t> flags = AllFlags();
        for (int f : c.clearedFlags)
            flags[static_cast<std::size_t>(f)] = 0;
        block.Flags(flags);
        EXPECT_EQ(block.Run({.boxes = {kWide}}), c.expected);
    }
}

TEST(CentroidsCalc, OutputIsAValidIntegerRowOf29) {
    Centroids block;
    block.Run({.boxes = {kWide}});
    EXPECT_EQ(block.host.scheduler.OutputInitData(0), extrastest::MatrixInit(false, 1, 29));
    BOOL valid = FALSE;
    extrastest::As<IDTMatrix>(block.host.scheduler.Output(0), IID_IDTMatrix)->GetValidFlag(&valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(block.host.scheduler.OpenLocks(), 0);
}

TEST(CentroidsCalc, PictureKeepsItsOwnRegionOfInterest) {
    Centroids block;
    block.image = FeedImage(block.host.scheduler, 0, {20, 16});
    ASSERT_EQ(block.host.Init(), S_OK);
    ASSERT_EQ(block.host.Check(), S_OK);
    Paint(block.image, {.boxes = {kWide}});
    IplROI* own = iplCreateROI(0, 1, 1, 4, 4);
    block.image->roi = own;
    ASSERT_EQ(block.host.Execute(), S_OK);
    EXPECT_EQ(block.image->roi, own);
    EXPECT_EQ(extrastest::IntElements(block.host.scheduler.Output(0), kColumns)[0], 224);
    block.image->roi = nullptr;
    iplDeleteROI(own);
}

TEST(CentroidsCalc, CheckRefusesPicturesItCannotRead) {
    struct Case {
        const char* name;
        int depth;
        int channels;
        bool fed;
        std::string message;
    };
    const std::string kFormat =
        "Imaging.FeatureCalc.CentroidsCalc::Check -- The input image can be only grayscale (8bpp) "
        "or bitonal (1bpp).\n";
    const Case cases[] = {
        {"no input", IPL_DEPTH_8U, 1, false,
         "Imaging.FeatureCalc.CentroidsCalc::Check -- Failed to access input image\n"},
        {"colour", IPL_DEPTH_8U, 3, true, kFormat},
        {"signed bytes", IPL_DEPTH_8S, 1, true, kFormat},
        {"16-bit", IPL_DEPTH_16U, 1, true, kFormat},
        {"float", IPL_DEPTH_32F, 1, true, kFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centroids block;
        if (c.fed)
            FeedImage(block.host.scheduler, 0, {20, 16, c.depth, c.channels});
        EXPECT_EQ(block.host.Check(), E_FAIL);
        EXPECT_EQ(block.host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(CentroidsCalc, PrivateDataIsSixtyFourBytes) {
    Centroids block;
    EXPECT_EQ(block.Saved(), Record(AllFlags()));

    // Any other size changes nothing.
    std::vector<std::int32_t> none(14, 0);
    for (DWORD size : {63U, 65U, 0U}) {
        SCOPED_TRACE(size);
        std::vector<BYTE> bytes = Record(none, 3, 4);
        bytes.resize(size);
        EXPECT_EQ(block.host.block()->LoadPrivateData(size, bytes.data()), E_FAIL);
        EXPECT_EQ(block.Saved(), Record(AllFlags()));
    }

    // Loaded as stored; any non-zero value selects.
    std::vector<std::int32_t> flags(14, 0);
    flags[0] = 7;
    std::vector<BYTE> bytes = Record(flags, 120, -40);
    ASSERT_EQ(block.host.block()->LoadPrivateData(64, bytes.data()), S_OK);
    EXPECT_EQ(block.Saved(), bytes);
    const auto out = block.Run({.boxes = {kWide}});
    EXPECT_EQ(out[0], 224);
    EXPECT_EQ(std::vector<int>(out.begin() + 1, out.end()), std::vector<int>(28, N));
}

}  // namespace
