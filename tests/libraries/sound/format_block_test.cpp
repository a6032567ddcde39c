// The format parameters the sound blocks share, seen through the generators that declare them:
// buffer sizes per preset and rate, the polling period they give, the custom parameters that
// follow their preset, and the warning of a superseded block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"

namespace {

using gentest::GenericHost;
using soundtest::SoundInitData;

enum GeneratorParam { kRatePreset, kCustomRate, kBufferPreset, kCustomBuffer };

TEST(SoundFormat, BufferSizesAndPollingPeriodsFollowThePresets) {
    struct Case {
        int ratePreset;
        int customRate;
        int bufferPreset;
        int customBuffer;
        DWORD rate;
        DWORD samples;  // 0: refused
        DWORD pollingMs;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 44100, 1764, 40},     // the defaults: 25 fps
        {0, 0, 3, 0, 44100, 1470, 33},     // 30 fps, truncated
        {0, 0, 0, 0, 44100, 8820, 200},    // 5 fps
        {1, 0, 1, 0, 48000, 4800, 100},    // 10 fps
        {1, 0, 3, 0, 48000, 1600, 33},     // 30 fps
        {2, 22050, 3, 0, 22050, 735, 33},  // a custom rate the preset divides
        {2, 11025, 3, 0, 11025, 0, 0},     // ... and one it does not
        {1, 0, 4, 1000, 48000, 1000, 20},  // a custom size at any rate
        {0, 0, 4, 100000, 44100, 100000, 2267},
        {1, 0, 4, 1, 48000, 1, 0},  // less than a millisecond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, preset " << c.bufferPreset);
        GenericHost host(CLSID_SoundGenerator);
        host.Connect();
        ASSERT_EQ(host.SetInt(kRatePreset, c.ratePreset), S_OK);
        ASSERT_EQ(host.SetInt(kCustomRate, c.customRate == 0 ? 44100 : c.customRate), S_OK);
        ASSERT_EQ(host.SetInt(kBufferPreset, c.bufferPreset), S_OK);
        ASSERT_EQ(host.SetInt(kCustomBuffer, c.customBuffer == 0 ? 1764 : c.customBuffer), S_OK);
        if (c.samples == 0) {
            EXPECT_EQ(host.Init(), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{"Invalid number of samples\n"});
            continue;
        }
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, c.samples, c.rate));
        EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{c.pollingMs});
        host.Done();
    }
}

TEST(SoundFormat, CustomParametersAreEnabledOnlyForTheCustomPreset) {
    GenericHost host(CLSID_SoundGenerator);
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_NE(info->pParam[kCustomRate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_NE(info->pParam[kCustomBuffer].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    host.Connect();
    ASSERT_EQ(host.SetInt(kRatePreset, 2), S_OK);
    ASSERT_EQ(host.SetInt(kRatePreset, 0), S_OK);
    ASSERT_EQ(host.SetInt(kBufferPreset, 4), S_OK);
    ASSERT_EQ(host.SetInt(kBufferPreset, 1), S_OK);
    EXPECT_EQ(
        host.manager.Calls(),
        (std::vector<std::string>{"EnableParam 1 1", "NotifyParamChange 1", "EnableParam 1 0",
                                  "NotifyParamChange 1", "EnableParam 3 1", "NotifyParamChange 3",
                                  "EnableParam 3 0", "NotifyParamChange 3"}));
    EXPECT_EQ(host.GetInt(kRatePreset), 0);
    EXPECT_EQ(host.GetInt(kBufferPreset), 1);
    EXPECT_EQ(host.GetInt(kCustomRate), 44100);
    EXPECT_EQ(host.GetInt(kCustomBuffer), 1764);
}

// GeneratorOld2 keeps its old parameter table with a gap, and says at every connection that it
// is superseded.
TEST(SoundFormat, UnsupportedBlockWarnsAtEveryConnection) {
    GenericHost host(CLSID_SoundGeneratorOld2);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 10);
    EXPECT_STREQ(info->pParam[2].pchName, "");
    EXPECT_EQ(info->pParam[2].dwFlags, 0u);
    EXPECT_STREQ(info->pParam[3].pchName, "");
    EXPECT_STREQ(info->pParam[4].pchName, "Buffer size");
    EXPECT_STREQ(info->pParam[6].pchName, "Waveform Type");
    const std::vector<std::string> warning = {
        "Using unsupported blocks: block \"GeneratorOld2\" is no longer supported\n"};
    host.ConnectManager();
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL), warning);
    host.Disconnect();
    host.manager.ClearMessages();
    host.ConnectManager();
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL), warning);
}

}  // namespace
