// The channel blocks on the fake host: mixing by a matrix of sliders, stacking two streams,
// extracting one channel, and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_pins.h"

namespace {

using gentest::GenericHost;
using soundtest::Channels;
using soundtest::ChannelsOf;
using soundtest::FeedMatrix;
using soundtest::FeedSound;

const Channels kStereo = {{0.5f, -1.0f, 0.25f}, {0.25f, 1.0f, -0.75f}};

// Output r = sum over c of (M[r][c] / C) x input c: the weights are divided by the channel count.
TEST(ChannelsMixer, WeighsTheChannelsByTheSliders) {
    struct Case {
        int rows;
        std::vector<double> sliders;
        Channels expected;
        const char* label;
    };
    const Case cases[] = {
        {1, {1, 1}, {{0.375f, 0.0f, -0.25f}}, "ones: the mean"},
        {1, {2, 0}, {kStereo[0]}, "[2 0]: the first channel"},
        {3,
         {0, 2, 2, 2, -2, 0},
         {kStereo[1], {0.75f, 0.0f, -0.5f}, {-0.5f, 1.0f, -0.25f}},
         "three outputs"},
    };
    for (const Case& c : cases) {
        GenericHost host{CLSID_SoundChannelsMixer};
        host.Connect();
        FeedSound(host.scheduler, 0, kStereo, 22050);
        FeedMatrix(host.scheduler, 1, c.rows, 2, c.sliders);
        ASSERT_EQ(host.Init(), S_OK) << c.label;
        EXPECT_EQ(host.scheduler.OutputInitData(0),
                  soundtest::SoundInitData(static_cast<DWORD>(c.rows), 3, 22050));
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);  // the output is cleared at each pass
        EXPECT_EQ(ChannelsOf(host.scheduler.Published(0).back().serialized,
                             static_cast<DWORD>(c.rows), 3),
                  c.expected)
            << c.label;
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(ChannelsMixer, RefusesSlidersThatDoNotFit) {
    struct Case {
        bool isFloat;
        int rows, columns;
        const char* message;
    };
    const Case cases[] = {
        {false, 1, 2, "The input matrix must have float entries\n"},
        {true, 2, 3,
         "The number of columns of the input matrix must be equal to the number of channels of "
         "the audio stream\n"},
    };
    for (const Case& c : cases) {
        GenericHost host{CLSID_SoundChannelsMixer};
        host.Connect();
        FeedSound(host.scheduler, 0, kStereo);
        host.scheduler.SetInput(1, CLSID_DTMatrix,
                                soundtest::MatrixInitData(c.isFloat, c.rows, c.columns));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(ComposeChannels, StacksTheSecondStreamAfterTheFirst) {
    GenericHost host{CLSID_SoundComposeChannels};
    host.Connect();
    FeedSound(host.scheduler, 0, kStereo, 48000);
    FeedSound(host.scheduler, 1, {{9.0f, 8.0f, 7.0f}}, 48000);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), soundtest::SoundInitData(3, 3, 48000));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(host.scheduler.Published(0).back().serialized, 3, 3),
              (Channels{kStereo[0], kStereo[1], {9.0f, 8.0f, 7.0f}}));
    host.Done();
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(ComposeChannels, RefusesStreamsOfDifferentFormats) {
    struct Case {
        DWORD samples, rate;
        const char* message;
    };
    for (const Case& c :
         {Case{882, 44100, "The two sources must have the same buffer size!\n"},
          Case{1764, 48000, "The two sources must have the same sampling frequency!\n"}}) {
        GenericHost host{CLSID_SoundComposeChannels};
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 1764, 44100));
        host.scheduler.SetInput(1, CLSID_DTSoundBuffer,
                                soundtest::SoundInitData(1, c.samples, c.rate));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

// "Channel" is held to the input's channels from Init to Done.
TEST(ExtractChannel, CopiesTheChosenChannelWithinTheInput) {
    GenericHost host{CLSID_SoundExtractChannel};
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 5), S_OK);
    FeedSound(host.scheduler, 0, kStereo);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.GetInt(0), 1);
    const ZTR_PARAM_INFO& param = host.Info()->pParam[0];
    EXPECT_NE(param.dwFlags & ZTRP_HASMAX_FLAG, 0u);
    EXPECT_EQ(param.dMax, 1.0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(host.scheduler.Published(0).back().serialized, 1, 3)[0], kStereo[1]);
    ASSERT_EQ(host.SetInt(0, 0), S_OK);  // while running
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(host.scheduler.Published(0).back().serialized, 1, 3)[0], kStereo[0]);
    ASSERT_EQ(host.SetInt(0, 7), S_OK);  // above the input's channels: the last one
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(host.scheduler.Published(0).back().serialized, 1, 3)[0], kStereo[1]);
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_EQ(host.Info()->pParam[0].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
