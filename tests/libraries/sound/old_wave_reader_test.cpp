// WaveFileReaderOld and WaveFileReaderOldSync: the buffer size in milliseconds, the synchronised
// reader's one buffer per pass and its ignored activation mode, and silence kept to themselves
// when stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using soundtest::ChannelOf;
using soundtest::SoundInitData;
using soundtest::TempPath;
using soundtest::WavBuilder;

constexpr int kActivationMode = 1, kBufferSizeMs = 2, kLoop = 5, kPlay = 7, kStop = 9;

std::string RampFile(DWORD frames) {
    const std::string path = TempPath("old_ramp.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(soundtest::Ramp(frames)).Build());
    return path;
}

TEST(WaveFileReaderOld, BufferSizeInMillisecondsGivesItsSamples) {
    const std::string path = RampFile(4000);
    for (auto [ms, samples] : {std::pair{40, 1764u}, std::pair{33, 1455u}}) {
        GenericHost host(CLSID_SoundWaveFileReaderOld);
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        ASSERT_EQ(host.SetInt(kBufferSizeMs, ms), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, samples, 44100));
        EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{static_cast<DWORD>(ms)});
        host.Done();
    }
}

TEST(WaveFileReaderOld, SyncReaderReadsABufferPerPassAndIgnoresTheActivationMode) {
    const std::string path = RampFile(250);
    GenericHost host(CLSID_SoundWaveFileReaderOldSync);
    host.Connect();
    ASSERT_EQ(host.Info()->iNumInputs, 1);
    EXPECT_STREQ(host.Info()->pInput[0].pchName, "Sync-in");
    ASSERT_EQ(host.SetInt(kActivationMode, 1), S_OK);  // OnEvent: no effect
    ASSERT_EQ(host.SetText(0, path), S_OK);
    ASSERT_EQ(host.SetInt(kBufferSizeMs, 2), S_OK);  // 88 samples
    ASSERT_EQ(host.SetInt(kLoop, 0), S_OK);
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Info()->dwExecutionFlags & (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING), 0u);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);  // stopped: nothing, even continuous
    EXPECT_TRUE(host.scheduler.Published(0).empty());
    ASSERT_EQ(host.Command(kPlay), S_OK);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 3u);  // 250 frames: three buffers, then stopped
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(std::lround(ChannelOf(published[k].serialized, 88, 0)[0] * 32768.0f),
                  static_cast<long>(88 * k));
    }
    EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
    ASSERT_EQ(host.Command(kStop), S_OK);
    host.Stop();
    host.Done();
}

}  // namespace
