// GrayToList: the 256 gray-level counts inside the silhouette, and the image pairs it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kSilhouette, kGray };

TEST(GrayToList, CountsTheGrayLevelsWhereTheSilhouetteIsSet) {
    struct Case {
        const char* name;
        int silhouette;           // every silhouette pixel; -1: the left half only
        std::vector<int> counts;  // at levels 17 and 200
    };
    // 13 x 7: odd widths give padded rows, which the count must step over.
    constexpr int kW = 13;
    constexpr int kH = 7;
    const Case cases[] = {
        {"all zero", 0, {0, 0}},
        {"all set", 255, {kW * kH - 2, 2}},
        {"left half", -1, {6 * kH - 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasGrayToList);
        host.Connect();
        IplImage* mask = FeedImage(host.scheduler, kSilhouette, {kW, kH});
        IplImage* gray = FeedImage(host.scheduler, kGray, {kW, kH});
        ASSERT_GT(gray->widthStep, kW);
        extrastest::Fill8(gray, 17);
        At<std::uint8_t>(gray, 0, 0) = 200;
        At<std::uint8_t>(gray, kW - 1, kH - 1) = 200;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                At<std::uint8_t>(mask, x, y) =
                    static_cast<std::uint8_t>(c.silhouette >= 0 ? c.silhouette : (x < 6 ? 1 : 0));
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<int> list = extrastest::IntElements(host.scheduler.Output(0), 256);
        ASSERT_EQ(list.size(), 256u);
        for (int level = 0; level < 256; ++level) {
            const int expected = level == 17 ? c.counts[0] : level == 200 ? c.counts[1] : 0;
            EXPECT_EQ(list[static_cast<std::size_t>(level)], expected) << level;
        }
    }
}

TEST(GrayToList, InitRefusesImagesThatDoNotPair) {
    struct Case {
        const char* name;
        extrastest::ImageFormat silhouette, gray;
        const char* message;
    };
    const Case cases[] = {
        {"three channels",
         {32, 24},
         {32, 24, IPL_DEPTH_8U, 3},
         "COccupationList::Init() -- The input images must be 1 channel images\n"},
        {"16 bits",
         {32, 24, IPL_DEPTH_16S},
         {32, 24},
         "COccupationList::Init() -- The input images must have 8 bits per channel \n"},
        {"320 x 240 and 240 x 320",
         {320, 240},
         {240, 320},
         "COccupationList::Init() -- The input images must have the same dimension \n"},
        {"flipped",
         {32, 24, IPL_DEPTH_8U, 1, true},
         {32, 24},
         "COccupationList::Init() -- The input images must have the same orientation \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasGrayToList);
        host.Connect();
        FeedImage(host.scheduler, kSilhouette, c.silhouette);
        FeedImage(host.scheduler, kGray, c.gray);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(GrayToList, AOneChannelImageOfAnotherModelOnlyWarns) {
    GenericHost host(CLSID_ImagingExtrasGrayToList);
    host.Connect();
    FeedImage(host.scheduler, kSilhouette, {8, 8});
    ZTR_IMAGE_INIT_DATA bgr = extrastest::ImageRecord(extrastest::ImageInit({8, 8}));
    bgr.eColorModel = ZTR_IMAGE_BGR;
    gentest::Bytes init(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(bgr, init.data());
    host.scheduler.SetInput(kGray, CLSID_DTImage, init);
    EXPECT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{
                  "COccupationList::Init() -- The input image used as mask, should be gray.\n"});
}

}  // namespace
