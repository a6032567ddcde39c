// The colour, channel, threshold, bit reduction and depth blocks while the patch runs: an input
// image made anew in another size, depth or channel count is refused with one message (not one a
// frame) and nothing is published for it; a pin that cannot be locked fails Execute. Never a
// crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "channel_compose.h"
#include "channel_extract.h"
#include "colour_bitonal.h"
#include "colour_gray.h"
#include "colour_model.h"
#include "depth_scale.h"
#include "image_host.h"
#include "reduce_bits.h"
#include "threshold_blocks.h"

namespace imagingtest {
namespace {

struct Subject {
    std::string name;
    std::function<IZontaraBlock*()> make;
    ZTR_IMAGE_INIT_DATA format;
    int inputs = 1;
    bool inPlace = false;
    int param = -1;  // a parameter set before Init, when not -1
    int value = 0;
};

template <class Block>
IZontaraBlock* Make() {
    return new Block;
}

std::vector<Subject> Subjects() {
    const ZTR_IMAGE_INIT_DATA grey = Format(8, 6, IPL_DEPTH_8U, 1);
    const ZTR_IMAGE_INIT_DATA colour = Format(8, 6, IPL_DEPTH_8U, 3);
    const ZTR_IMAGE_INIT_DATA bits = Format(8, 6, IPL_DEPTH_1U, 1);
    return {
        {"ColorModel HSV", &Make<CColorConvert>, colour, 1, false, 0, 3},
        {"ColorModel swap", &Make<CColorConvert>, colour, 1, false, 0, 2},
        {"ColorToGray", &Make<CColorToGray>, colour},
        {"GrayToColor", &Make<CGrayToColor>, grey},
        {"BitonalToGray", &Make<CBitonalToGray>, bits},
        {"ComposeChannels", &Make<CImageComposeChannels>, grey, 3},
        {"ExtractChannel", &Make<CImageExtractChannel>, colour, 1, false, 0, 2},
        {"Threshold", &Make<CThreshold>, grey, 1, true},
        {"ThresholdBitonal", &Make<CThresholdBitonal>, grey},
        {"ReduceBits", &Make<CReduceBits>, grey, 1, false, 3, 4},
        {"DepthScale", &Make<CScale>, colour, 1, false, 0, 2},
    };
}

// The formats an image may arrive in instead: another size, depth and channel count.
std::vector<ZTR_IMAGE_INIT_DATA> ChangesOf(const ZTR_IMAGE_INIT_DATA& format) {
    ZTR_IMAGE_INIT_DATA wider = format;
    wider.iWidth += 2;
    ZTR_IMAGE_INIT_DATA deeper = format;
    deeper.iDepth = format.iDepth == IPL_DEPTH_8U ? IPL_DEPTH_16U : IPL_DEPTH_8U;
    ZTR_IMAGE_INIT_DATA more = format;
    more.iNumberOfChannels = format.iNumberOfChannels == 1 ? 3 : 4;
    more.eColorModel = format.iNumberOfChannels == 1 ? ZTR_IMAGE_BGR : ZTR_IMAGE_UNDEFINED;
    return {wider, deeper, more};
}

TEST(ConversionBlocksWhileRunning, AnImageOfAnotherFormatIsRefusedOnce) {
    for (const Subject& s : Subjects()) {
        for (const ZTR_IMAGE_INIT_DATA& changed : ChangesOf(s.format)) {
            const std::string label = s.name + " to " + std::to_string(changed.iWidth) + "x" +
                                      std::to_string(changed.iHeight) + " depth " +
                                      std::to_string(changed.iDepth) + ", " +
                                      std::to_string(changed.iNumberOfChannels) + " channels";
            BlockUnderTest host(s.make());
            if (s.param >= 0) {
                ASSERT_EQ(host.SetInt(s.param, s.value), S_OK) << label;
            }
            if (s.inPlace)
                host.scheduler.MakeInPlace(0, 0);
            for (int ID = 0; ID < s.inputs; ++ID)
                ASSERT_NE(host.scheduler.SetInput(ID, s.format), nullptr) << label;
            ASSERT_EQ(host.Ready(), S_OK) << label;
            ASSERT_EQ(host.Execute(), S_OK) << label;
            ASSERT_EQ(host.scheduler.Publications(0), 1) << label;
            ASSERT_TRUE(host.TakeErrors().empty()) << label;

            // The last input changes (for ComposeChannels the third source).
            const int changing = s.inputs - 1;
            ASSERT_NE(host.scheduler.ReplaceInputImage(changing, changed), nullptr) << label;
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.TakeErrors().size(), 1u) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 1) << label;

            // Back to the format of Init, the frames go through; another change speaks again.
            ASSERT_NE(host.scheduler.ReplaceInputImage(changing, s.format), nullptr) << label;
            EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 2) << label;
            EXPECT_TRUE(host.TakeErrors().empty()) << label;
            ASSERT_NE(host.scheduler.ReplaceInputImage(changing, changed), nullptr) << label;
            EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.TakeErrors().size(), 1u) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 2) << label;
        }
    }
}

TEST(ConversionBlocksWhileRunning, APinThatCannotBeLockedFailsExecute) {
    for (const Subject& s : Subjects()) {
        for (bool input : {true, false}) {
            const std::string label = s.name + (input ? " input" : " output");
            BlockUnderTest host(s.make());
            if (s.param >= 0) {
                ASSERT_EQ(host.SetInt(s.param, s.value), S_OK) << label;
            }
            if (s.inPlace)
                host.scheduler.MakeInPlace(0, 0);
            for (int ID = 0; ID < s.inputs; ++ID)
                host.scheduler.SetInput(ID, s.format);
            ASSERT_EQ(host.Ready(), S_OK) << label;
            if (input)
                host.scheduler.RefuseInputLock(s.inputs - 1);
            else
                host.scheduler.RefuseOutputLock(0);
            EXPECT_EQ(host.Execute(), E_FAIL) << label;
            // Every lock taken is given back.
            EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), s.inputs - (input ? 1 : 0)) << label;
            host.scheduler.RefuseInputLock(-1);
            host.scheduler.RefuseOutputLock(-1);
            EXPECT_EQ(host.Execute(), S_OK) << label;
        }
    }
}

}  // namespace
}  // namespace imagingtest
