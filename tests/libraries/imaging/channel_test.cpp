// ComposeChannels and ExtractChannel against numpy: channels moved in each depth and layout, the
// formats Check refuses, and ExtractChannel's channel held to the input's and shown on its face.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "channel_compose.h"
#include "channel_extract.h"
#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

using ztr::ipl::testing::At;

TEST(ComposeChannels, SourcesBecomeChannelsOneTwoThree) {
    OracleCase oracle("compose_channels");
    std::ostringstream manifest;
    int n = 0;
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_16S, IPL_DEPTH_32F, IPL_DEPTH_32S}) {
        for (bool pixelOrder : {true, false}) {
            const std::string name = CaseName('k', n++);
            BlockUnderTest host(new CImageComposeChannels);
            ZTR_IMAGE_INIT_DATA format = Format(7, 3, depth, 1);
            format.bPixelOrder = pixelOrder;
            IplImage* sources[3];
            for (int ID = 0; ID < 3; ++ID) {
                sources[ID] = host.scheduler.SetInput(ID, format);
                FillForConversion(*sources[ID], 10 * n + ID);
            }
            ASSERT_EQ(host.Ready(), S_OK) << name;
            IplImage* dst = host.scheduler.OutputImage(0);
            ASSERT_NE(dst, nullptr);
            // The output's own region is out of force while the channels are filled, and back
            // afterwards.
            IplROI* ownRegion = iplCreateROI(1, 1, 1, 2, 1);
            dst->roi = ownRegion;
            ASSERT_EQ(host.Execute(), S_OK) << name;
            EXPECT_EQ(dst->roi, ownRegion);
            dst->roi = nullptr;
            iplDeleteROI(ownRegion);
            EXPECT_TRUE(host.TakeErrors().empty()) << name;
            ZTR_IMAGE_INIT_DATA declared{};
            ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
            EXPECT_EQ(declared.iNumberOfChannels, 3);
            EXPECT_EQ(declared.iDepth, depth);
            EXPECT_EQ(declared.bPixelOrder != 0, pixelOrder);
            for (int ID = 0; ID < 3; ++ID)
                oracle.Save(std::string(1, static_cast<char>('a' + ID)) + "_" + name, *sources[ID]);
            oracle.Save("out_" + name, *dst);
            manifest << name << " " << DepthName(depth) << "\n";
        }
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "compose_channels");
}

TEST(ComposeChannels, ColorModelIndexMarksTheOutput) {
    const ZTR_IMAGE_COLOR_MODEL expected[] = {ZTR_IMAGE_BGR, ZTR_IMAGE_RGB, ZTR_IMAGE_HSV,
                                              ZTR_IMAGE_HLS, ZTR_IMAGE_LUV, ZTR_IMAGE_XYZ,
                                              ZTR_IMAGE_YCC, ZTR_IMAGE_YCr, ZTR_IMAGE_YUV};
    for (int index = 0; index < 9; ++index) {
        BlockUnderTest host(new CImageComposeChannels);
        ASSERT_EQ(host.SetInt(0, index), S_OK);
        ZTR_IMAGE_INIT_DATA format = Format(4, 4, IPL_DEPTH_8U, 1);
        format.bAlphaChannel = TRUE;
        for (int ID = 0; ID < 3; ++ID)
            host.scheduler.SetInput(ID, format);
        ASSERT_EQ(host.Ready(), S_OK) << index;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.eColorModel, expected[index]) << index;
        EXPECT_EQ(declared.bAlphaChannel, FALSE) << index;
    }
    BlockUnderTest host(new CImageComposeChannels);
    EXPECT_EQ(host.SetInt(0, 9), E_FAIL);
}

TEST(ComposeChannels, CheckRefusesSourcesThatDoNotMatch) {
    const std::string kDepth = "The source images must all have the same depth\n";
    const std::string kChannels = "The source images must have a single channel\n";
    const std::string kOrder = "The source images must have the same pixel order.\n";
    const ZTR_IMAGE_INIT_DATA plain = Format(6, 4, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA wide = plain;
    wide.iDepth = IPL_DEPTH_16U;
    ZTR_IMAGE_INIT_DATA colour = Format(6, 4, IPL_DEPTH_8U, 3);
    ZTR_IMAGE_INIT_DATA planar = plain;
    planar.bPixelOrder = FALSE;
    ZTR_IMAGE_INIT_DATA flipped = plain;
    flipped.bFlipped = TRUE;
    const ZTR_IMAGE_INIT_DATA smaller = Format(3, 2, IPL_DEPTH_8U, 1);
    const struct {
        ZTR_IMAGE_INIT_DATA a, b, c;
        std::string message;  // empty: accepted
    } cases[] = {
        {plain, wide, plain, kDepth},        {plain, plain, colour, kChannels},
        {colour, colour, colour, kChannels}, {plain, planar, plain, kOrder},
        {plain, plain, flipped, kOrder},     {wide, plain, colour, kDepth},  // the first refusal
        {plain, smaller, plain, ""},  // sizes are not compared
    };
    int n = 0;
    for (const auto& c : cases) {
        BlockUnderTest host(new CImageComposeChannels);
        host.scheduler.SetInput(0, c.a);
        host.scheduler.SetInput(1, c.b);
        host.scheduler.SetInput(2, c.c);
        ASSERT_EQ(host.block->Init(), S_OK) << n;
        EXPECT_EQ(host.block->Check(), c.message.empty() ? S_OK : E_FAIL) << n;
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(host.TakeErrors(), expected) << n;
        ++n;
    }
}

TEST(ComposeChannels, CheckFailsQuietlyWithoutASource) {
    BlockUnderTest host(new CImageComposeChannels);
    host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 1));
    host.scheduler.SetInput(1, Format(4, 4, IPL_DEPTH_8U, 1));
    ASSERT_EQ(host.block->Init(), S_OK);
    EXPECT_EQ(host.block->Check(), E_FAIL);
    EXPECT_TRUE(host.TakeMessages().empty());
}

TEST(ExtractChannel, TheChannelIsCopiedInEachDepthAndLayout) {
    const struct {
        int depth;
        int channels;
        int channel;
        bool pixelOrder;
    } cases[] = {
        {IPL_DEPTH_8U, 3, 1, true},   {IPL_DEPTH_8U, 3, 2, true},  {IPL_DEPTH_8U, 3, 3, true},
        {IPL_DEPTH_16S, 4, 4, true},  {IPL_DEPTH_32F, 3, 2, true}, {IPL_DEPTH_8U, 3, 2, false},
        {IPL_DEPTH_32S, 2, 2, false},
    };
    OracleCase oracle("extract_channel");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('x', n++);
        BlockUnderTest host(new CImageExtractChannel);
        ASSERT_EQ(host.SetInt(0, c.channel), S_OK);
        ZTR_IMAGE_INIT_DATA format = Format(5, 3, c.depth, c.channels);
        format.bPixelOrder = c.pixelOrder;
        format.bAlphaChannel = c.channels == 4;
        IplImage* src = host.scheduler.SetInput(0, format);
        ASSERT_NE(src, nullptr) << name;
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iNumberOfChannels, 1);
        EXPECT_EQ(declared.eColorModel, ZTR_IMAGE_GRAY);
        EXPECT_EQ(declared.bAlphaChannel, FALSE);
        EXPECT_EQ(declared.iDepth, c.depth);
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << c.channel << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "extract_channel");
}

TEST(ExtractChannel, InitHoldsTheChannelToTheInputsAndLaterOnesAreRefused) {
    BlockUnderTest host(new CImageExtractChannel);
    // Before Init any channel is only kept.
    EXPECT_EQ(host.SetInt(0, 5), S_OK);
    EXPECT_TRUE(host.TakeIcons().empty());
    IplImage* src = host.scheduler.SetInput(0, Format(4, 2, IPL_DEPTH_8U, 3));
    for (int c = 0; c < 3; ++c)
        ztr::ipl::testing::SetAt(*src, 1, 1, c, 10 * (c + 1));
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.GetInt(0), 3);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{2});
    IplImage* dst = host.scheduler.OutputImage(0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At(*dst, 1, 1), 30);

    EXPECT_EQ(host.SetInt(0, 4), E_FAIL);
    EXPECT_EQ(host.GetInt(0), 3);
    EXPECT_TRUE(host.TakeIcons().empty());
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At(*dst, 1, 1), 30);

    // An accepted channel is the next frame's, and shows on the block's face.
    EXPECT_EQ(host.SetInt(0, 1), S_OK);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{0});
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At(*dst, 1, 1), 10);
    EXPECT_EQ(host.SetInt(0, 2), S_OK);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{1});
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At(*dst, 1, 1), 20);

    // After Done the region is gone: any channel is only kept again.
    ASSERT_EQ(host.block->Done(), S_OK);
    EXPECT_EQ(host.SetInt(0, 9), S_OK);
    EXPECT_EQ(host.GetInt(0), 9);
    EXPECT_TRUE(host.TakeIcons().empty());
}

TEST(ExtractChannel, ChannelsBeyondThreeShowTheFirstFace) {
    BlockUnderTest host(new CImageExtractChannel);
    ASSERT_EQ(host.SetInt(0, 4), S_OK);
    host.scheduler.SetInput(0, Format(4, 2, IPL_DEPTH_8U, 5));
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{0});
    EXPECT_EQ(host.SetInt(0, 3), S_OK);
    EXPECT_EQ(host.SetInt(0, 5), S_OK);
    EXPECT_EQ(host.TakeIcons(), (std::vector<int>{2, 0}));
}

TEST(ExtractChannel, TheInputGetsItsRegionBack) {
    BlockUnderTest host(new CImageExtractChannel);
    IplImage* src = host.scheduler.SetInput(0, Format(4, 2, IPL_DEPTH_8U, 3));
    ASSERT_EQ(host.Ready(), S_OK);
    IplROI* ownRegion = iplCreateROI(3, 1, 0, 2, 2);
    src->roi = ownRegion;
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(src->roi, ownRegion);
    EXPECT_EQ(ownRegion->coi, 3);
    src->roi = nullptr;
    iplDeleteROI(ownRegion);
}

}  // namespace
}  // namespace imagingtest
