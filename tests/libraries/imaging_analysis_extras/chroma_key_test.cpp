// ChromaKeyDetector: which pixels pass the two chroma tests, what the grey and colour outputs
// show of them, the thresholds picked from a pixel (inside the picture or not), and the pictures
// it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis_extras_ids.h"
#include "extras_pins.h"

namespace {

using extrastest::At;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kU, kV, kInvertU, kInvertV, kImageType, kXCoord, kYCoord };
constexpr int kW = 8;
constexpr int kH = 4;

gentest::Bytes YuvInit(bool planar, ZTR_IMAGE_COLOR_MODEL model = ZTR_IMAGE_YUV) {
    const ZTR_IMAGE_INIT_DATA record{kW, kH, IPL_DEPTH_8U, 3, model, 0, 0, planar ? 0 : 1, 0};
    gentest::Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(record, bytes.data());
    return bytes;
}

// Planar picture: plane k's row y follows plane k - 1.
std::uint8_t& Plane(IplImage* image, int k, int x, int y) {
    return At<std::uint8_t>(image, x, y + k * image->height);
}

struct Keyed {
    explicit Keyed(int imageType = 1) {
        host.Connect();
        image = extrastest::Ipl(host.scheduler.SetInput(0, CLSID_DTImage, YuvInit(true)));
        EXPECT_EQ(host.SetInt(kImageType, imageType), S_OK);
        // Column x has U = 30 x and V = 255 - 30 x; luma 100 + x.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Plane(image, 0, x, y) = static_cast<std::uint8_t>(100 + x);
                Plane(image, 1, x, y) = static_cast<std::uint8_t>(30 * x);
                Plane(image, 2, x, y) = static_cast<std::uint8_t>(255 - 30 * x);
            }
    }
    std::vector<int> Row() {
        EXPECT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        std::vector<int> row;
        for (int x = 0; x < kW; ++x)
            row.push_back(At<std::uint8_t>(out, x, 1));
        return row;
    }
    GenericHost host{CLSID_AnalysisExtrasChromaKeyDetector};
    IplImage* image = nullptr;
};

TEST(ChromaKeyDetector, GreyOutputIsTheLumaWhereBothChromaTestsPass) {
    struct Case {
        const char* name;
        int u, v;
        bool invertU, invertV;
        std::vector<int> row;  // U = 0 30 60 ... 210, V = 255 225 ... 45
    };
    const Case cases[] = {
        {"defaults: both at least 127", 127, 127, false, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"U from 60, V from 150", 60, 150, false, false, {0, 0, 102, 103, 0, 0, 0, 0}},
        {"U below 60", 60, 0, true, false, {100, 101, 0, 0, 0, 0, 0, 0}},
        {"V below 100", 0, 100, false, true, {0, 0, 0, 0, 0, 0, 106, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyed k;
        ASSERT_EQ(k.host.SetInt(kU, c.u), S_OK);
        ASSERT_EQ(k.host.SetInt(kV, c.v), S_OK);
        ASSERT_EQ(k.host.SetInt(kInvertU, c.invertU), S_OK);
        ASSERT_EQ(k.host.SetInt(kInvertV, c.invertV), S_OK);
        ASSERT_EQ(k.host.Init(), S_OK);
        ASSERT_EQ(k.host.Start(), S_OK);
        EXPECT_EQ(k.Row(), c.row);
        EXPECT_TRUE(k.host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
}

TEST(ChromaKeyDetector, ColourOutputIsBlackWhereATestFails) {
    Keyed k(0);
    ASSERT_EQ(k.host.SetInt(kU, 60), S_OK);
    ASSERT_EQ(k.host.SetInt(kV, 150), S_OK);
    ASSERT_EQ(k.host.Init(), S_OK);
    ASSERT_EQ(k.host.Start(), S_OK);
    ASSERT_EQ(k.host.Execute(), S_OK);
    IplImage* out = OutputImage(k.host.scheduler);
    ASSERT_EQ(out->nChannels, 3);
    for (int x = 0; x < kW; ++x) {
        int sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += Plane(out, c, x, 1);
        EXPECT_EQ(sum != 0, x == 2 || x == 3) << x;
    }
    ASSERT_EQ(k.host.Stop(), S_OK);
    ASSERT_EQ(k.host.Done(), S_OK);
}

TEST(ChromaKeyDetector, PickTakesTheThresholdsFromThePixel) {
    struct Case {
        const char* name;
        int x, y;
        int u, v;
        bool invertU, invertV;
        std::vector<std::string> messages;
        bool outside;
    };
    const Case cases[] = {
        {"U = 0 picked", 0, 1, 255, 255, true, false, {"Soglia U: 0\n", "Soglia V: 255\n"}, false},
        {"U = 210 picked",
         7,
         2,
         210,
         45,
         false,
         false,
         {"Soglia U: 210\n", "Soglia V: 45\n"},
         false},
        {"outside the picture", kW, 1, 127, 127, false, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyed k;
        ASSERT_EQ(k.host.Init(), S_OK);
        ASSERT_EQ(k.host.Start(), S_OK);
        ASSERT_EQ(k.host.SetInt(kXCoord, c.x), S_OK);
        ASSERT_EQ(k.host.SetInt(kYCoord, c.y), S_OK);
        k.host.manager.ClearCalls();
        ASSERT_EQ(k.host.Execute(), S_OK);
        EXPECT_EQ(k.host.GetInt(kU), c.u);
        EXPECT_EQ(k.host.GetInt(kV), c.v);
        EXPECT_EQ(k.host.GetInt(kInvertU), c.invertU);
        EXPECT_EQ(k.host.GetInt(kInvertV), c.invertV);
        EXPECT_EQ(k.host.manager.Texts(ZTRM_MESSAGE_LEVEL), c.messages);
        EXPECT_EQ(k.host.manager.Texts(ZTRM_ERROR_LEVEL).size(), c.outside ? 1u : 0u);
        EXPECT_EQ(k.host.manager.Calls(), c.outside
                                              ? std::vector<std::string>{}
                                              : std::vector<std::string>{"NotifyParamChange -1"});
        // The pick happens once.
        k.host.manager.ClearCalls();
        ASSERT_EQ(k.host.Execute(), S_OK);
        EXPECT_TRUE(k.host.manager.Calls().empty());
    }
}

TEST(ChromaKeyDetector, InitRefusesOtherThanPlanarYuv) {
    struct Case {
        const char* name;
        bool planar;
        ZTR_IMAGE_COLOR_MODEL model;
        const char* message;
    };
    const Case cases[] = {
        {"interleaved", false, ZTR_IMAGE_YUV,
         "CChromaKeyDetector::Init -- Invalid Input Image, The image must be planar (use the "
         "Convert block to convert the image to planar order)\n"},
        {"RGB", true, ZTR_IMAGE_RGB,
         "CChromaKeyDetector::Init -- Invalid Input Image, The color model must be YUV\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AnalysisExtrasChromaKeyDetector);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTImage, YuvInit(c.planar, c.model));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

}  // namespace
