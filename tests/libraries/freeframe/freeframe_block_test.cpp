// The host block with each test plug-in: the declared parameters and pins, frames through an
// effect in place and by frame copy (padded rows included), the source, refusals of input
// formats, parameter hand-over failures, private data, and a plug-in that fails everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "freeframe_support.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"

namespace {

using fftest::At;
using fftest::Format;
using fftest::PatternAt;
using gentest::GenericHost;

class FreeFrameBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fftest::RegisterTestFolder();
        fftest::TakeNotices();
    }
};

std::vector<std::string> Warnings(GenericHost& host) {
    return host.manager.Texts(ZTRM_WARNING_LEVEL);
}

TEST_F(FreeFrameBlockTest, AnEffectMirrorsThePluginParameters) {
    GenericHost host(fftest::TopClsid("Negative"));
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 4);
    struct Case {
        const char* name;
        ZTR_PARAM_TYPE type;
        DWORD flags;
    };
    const Case expected[] = {{"Amount", ZTRP_DOUBLE_PARAM, 30},
                             {"Unsupported parameter", ZTRP_DOUBLE_PARAM, 32},
                             {"MirrorMirrorMirr", ZTRP_BOOLEAN_PARAM, 6},
                             {"Disable effect", ZTRP_BOOLEAN_PARAM, 6}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(info->pParam[k].pchName, expected[k].name);
        EXPECT_EQ(info->pParam[k].type, expected[k].type);
        EXPECT_EQ(info->pParam[k].dwFlags, expected[k].flags);
    }
    EXPECT_STREQ(info->pchInfo, "Inverts by an amount.");
    EXPECT_EQ(info->dwGuiFlags, static_cast<DWORD>(ZTRGF_ABOUT_DIALOG));
    ASSERT_EQ(info->iNumInputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "Input Image 0");
    EXPECT_EQ(info->pInput[0].dwFlags, 3u);
    // Processed in place: the output is the input's own object.
    EXPECT_EQ(info->pOutput[0].clsidDataType, CLSID_NULL);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, 0);
    EXPECT_EQ(host.GetInt(3), 0);
    ZTR_PARAM_VALUE amount{};
    ASSERT_EQ(host.block()->GetParam(0, &amount), S_OK);
    EXPECT_DOUBLE_EQ(amount.value.d, 1.0);
    EXPECT_TRUE(fftest::TakeNotices().empty());
}

// Runs the Negative effect on one frame of `format` filled with the pattern; the output image.
IplImage* RunNegative(GenericHost& host, const Format& format, double amount, bool disable) {
    host.Connect();
    IplImage* input =
        fftest::IplOf(host.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit(format)));
    EXPECT_NE(input, nullptr);
    if (input == nullptr) {
        return nullptr;
    }
    fftest::FillPattern(input);
    EXPECT_EQ(host.SetDouble(0, amount), S_OK);
    EXPECT_EQ(host.SetInt(3, disable ? 1 : 0), S_OK);
    EXPECT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    // In place, the published output is the input's object.
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    return input;
}

TEST_F(FreeFrameBlockTest, TheEffectRunsOnFramesInPlace) {
    struct Case {
        const char* what;
        Format format;
        double amount;
        bool disable;
    };
    // 5 x 3 RGB24 rows are padded to 16 bytes; 4 x 2 RGB32 ones are not.
    for (const Case& c :
         {Case{"inverted, padded rows", {5, 3}, 1.0, false}, Case{"half way", {4, 2}, 0.5, false},
          Case{"RGB32, alpha kept", {4, 2, 4}, 1.0, false}, Case{"disabled", {5, 3}, 1.0, true}}) {
        SCOPED_TRACE(c.what);
        GenericHost host(fftest::TopClsid("Negative"));
        IplImage* output = RunNegative(host, c.format, c.amount, c.disable);
        ASSERT_NE(output, nullptr);
        for (int y = 0; y < c.format.height; ++y) {
            for (int x = 0; x < c.format.width; ++x) {
                for (int ch = 0; ch < c.format.channels; ++ch) {
                    const int v = PatternAt(x, y, ch);
                    const int expected = c.disable || ch == 3
                                             ? v
                                             : static_cast<int>(v + c.amount * (255 - 2 * v) + 0.5);
                    ASSERT_EQ(At(output, x, y, ch), expected) << x << "," << y << "," << ch;
                }
            }
        }
        EXPECT_EQ(host.Done(), S_OK);
        EXPECT_TRUE(Warnings(host).empty());
    }
}

TEST_F(FreeFrameBlockTest, AFrameCopyEffectWritesItsOwnOutputAndLeavesItsInputs) {
    GenericHost host(fftest::SubFolderClsid("Effects.Copy", "NegativeCopy"));
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 2);
    EXPECT_STREQ(info->pInput[1].pchName, "Input Image 1");
    EXPECT_EQ(info->pOutput[0].clsidDataType, CLSID_DTImage);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, -1);
    host.Connect();
    const Format format{5, 3};
    IplImage* first =
        fftest::IplOf(host.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit(format)));
    IplImage* second =
        fftest::IplOf(host.scheduler.SetInput(1, CLSID_DTImage, fftest::ImageInit(format)));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    fftest::FillPattern(first);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), fftest::ImageInit(format));
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* output = fftest::IplOf(host.scheduler.Output(0));
    ASSERT_NE(output, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_EQ(At(output, x, y, ch), 255 - PatternAt(x, y, ch));
                EXPECT_EQ(At(first, x, y, ch), PatternAt(x, y, ch));
            }
        }
    }
    EXPECT_EQ(host.Done(), S_OK);
}

TEST_F(FreeFrameBlockTest, InputFormatsTheHostCannotHandAPluginAreRefused) {
    struct Case {
        Format format;
        const char* message;
    };
    const Case cases[] = {
        {{4, 2, 3, ZTR_IMAGE_BGR, false}, "The input images must be pixel ordered (RGBRGBRGB...)."},
        {{4, 2, 3, ZTR_IMAGE_RGB}, "Only the BGR color model is supported."},
        {{4, 2, 1}, "Only RGB24 and RGB32 image formats are supported."},
        {{4, 2, 3, ZTR_IMAGE_BGR, true, IPL_DEPTH_16S},
         "Only 8-bit unsigned images are supported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost host(fftest::TopClsid("Negative"));
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit(c.format));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(Warnings(host), std::vector<std::string>{"CFreeFrameHost::Init -- " +
                                                           std::string(c.message) + "\n"});
    }
    GenericHost two(fftest::SubFolderClsid("Effects.Copy", "NegativeCopy"));
    two.Connect();
    two.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit({4, 2}));
    two.scheduler.SetInput(1, CLSID_DTImage, fftest::ImageInit({4, 3}));
    EXPECT_EQ(two.Init(), E_FAIL);
    EXPECT_EQ(Warnings(two),
              std::vector<std::string>{"CFreeFrameHost::Init -- All the input images "
                                       "must have the same format.\n"});
}

TEST_F(FreeFrameBlockTest, AValueThePluginRefusesIsReportedAndNotKept) {
    GenericHost host(fftest::TopClsid("Negative"));
    RunNegative(host, {4, 2}, 0.25, false);
    host.manager.ClearMessages();
    // The range is the host's to enforce; the plug-in refuses what gets past it.
    EXPECT_EQ(host.SetDouble(0, 1.5), E_FAIL);
    EXPECT_EQ(Warnings(host),
              std::vector<std::string>{
                  "CFreeFrameHost::SetParam -- Error in setting plugin parameters.\n"});
    ZTR_PARAM_VALUE amount{};
    ASSERT_EQ(host.block()->GetParam(0, &amount), S_OK);
    EXPECT_DOUBLE_EQ(amount.value.d, 0.25);
    // The text parameter never reaches the plug-in (which would refuse it).
    EXPECT_EQ(host.SetDouble(1, 0.5), S_OK);
    EXPECT_EQ(host.GetInt(1), 0);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST_F(FreeFrameBlockTest, APluginBesideTheLibraryWinsOverOneInTheNamedFolder) {
    GenericHost host(fftest::TopClsid("Invert"));
    EXPECT_STREQ(host.Info()->pchInfo, "Inverts every colour of the frame.");
}

TEST_F(FreeFrameBlockTest, ASourceDeclaresItsModesAndGeneratesFramesOfItsSourceParameters) {
    GenericHost host(fftest::TopClsid("Ramp"));
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 5);
    const char* names[] = {"Sync in", "Activation mode", "Period", "Get image", "Source params"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_STREQ(info->pParam[k].pchName, names[k]);
    }
    EXPECT_EQ(info->iNumInputs, 0);
    EXPECT_EQ(host.GetInt(2), 40);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 16u);
    BYTE saved[16] = {};
    ASSERT_EQ(host.block()->SavePrivateData(saved), S_OK);
    const BYTE defaults[16] = {0x60, 1, 0, 0, 0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(saved, defaults, 16), 0);
    host.Connect();
    // 3 x 2, bottom left, RGB24; a 12-byte record changes nothing.
    BYTE small[16] = {3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(host.block()->LoadPrivateData(16, small), S_OK);
    BYTE other[12] = {9, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(host.block()->LoadPrivateData(12, other), S_OK);
    EXPECT_EQ(Warnings(host),
              std::vector<std::string>{"CFreeFrameHost::LoadPrivateData -- An error "
                                       "occurred while loading private data.\n"});
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0),
              fftest::ImageInit({3, 2, 3, ZTR_IMAGE_BGR, true, IPL_DEPTH_8U, true}));
    for (int frame = 1; frame <= 2; ++frame) {
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* output = fftest::IplOf(host.scheduler.Output(0));
        ASSERT_NE(output, nullptr);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(At(output, x, y, 0), x);
                EXPECT_EQ(At(output, x, y, 1), y);
                EXPECT_EQ(At(output, x, y, 2), frame);
            }
        }
    }
    EXPECT_EQ(host.Done(), S_OK);
}

TEST_F(FreeFrameBlockTest, OnEventTheSourceWakesOnGetImage) {
    GenericHost host(fftest::TopClsid("Ramp"));
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    EXPECT_EQ(host.Info()->pParam[2].dwFlags & ZTRP_DISABLED_FLAG,
              static_cast<DWORD>(ZTRP_DISABLED_FLAG));
    EXPECT_EQ(host.Info()->pParam[3].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    const HANDLE wake = host.scheduler.WakeEvent();
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(WaitForSingleObject(wake, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_EQ(host.Command(3), S_OK);
    EXPECT_EQ(WaitForSingleObject(wake, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(host.Done(), S_OK);
}

TEST_F(FreeFrameBlockTest, SyncInMakesTheSourcePassiveOnAClock) {
    GenericHost host(fftest::TopClsid("Ramp"));
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "Clock");
    EXPECT_EQ(info->pInput[0].iidDataType, IID_IZontaraDatatype);
    EXPECT_EQ(info->pParam[1].dwFlags & ZTRP_DISABLED_FLAG, static_cast<DWORD>(ZTRP_DISABLED_FLAG));
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_EQ(host.Info()->iNumInputs, 0);
}

TEST_F(FreeFrameBlockTest, CountsBeyondWhatABlockHoldsAreRefusedWithAMessage) {
    GenericHost host(fftest::TopClsid("Countless"));
    EXPECT_EQ(fftest::TakeNotices(),
              (std::vector<std::string>{
                  "The FreeFrame plugin announces a minimum of 2147483647 input frames, more than "
                  "a block can take (4095): it is not used.",
                  "The FreeFrame plugin announces a maximum of 2147483647 input frames, more than "
                  "a block can take (4095): it is not used.",
                  "The FreeFrame plugin announces 2147483647 parameters, more than a block can "
                  "hold (4091): it gets none."}));
    // An effect on one input, with the host's own parameter alone.
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 1);
    EXPECT_STREQ(info->pParam[0].pchName, "Disable effect");
    EXPECT_EQ(info->iNumInputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "Input Image 0");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit({4, 2}));
    EXPECT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST_F(FreeFrameBlockTest, APluginThatFailsEverythingIsReportedAndNeverRun) {
    GenericHost host(fftest::TopClsid("Failing"));
    const std::vector<std::string> notices = fftest::TakeNotices();
    for (const char* notice :
         {"Error in initializing the FreeFrame plugin",
          "Error in getting information about the FreeFrame plugin",
          "This plugin does not support RGB24 and RGB32 image formats: it cannot be used with "
          "Zontara!",
          "Error in loading the FreeFrame plugin: number of parameters unknown"}) {
        EXPECT_NE(std::find(notices.begin(), notices.end(), notice), notices.end()) << notice;
    }
    EXPECT_STREQ(host.Info()->pchInfo, "FreeFrame video plugin.");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTImage, fftest::ImageInit({4, 2}));
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(Warnings(host), std::vector<std::string>{
                                  "CFreeFrameHost::Init -- This plugin does not support RGB24 and "
                                  "RGB32 image formats: it cannot be used with Zontara!\n"});
}

}  // namespace
