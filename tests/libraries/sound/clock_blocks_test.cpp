// The clock blocks: AudioOutputDevice's periods and its correction by the ticks of a playing
// device; BufferSizeAdaptToClock re-cutting a stream to a clock's period.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "platform/audio/stepped_pace.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

TEST(AudioOutputDevice, PeriodsFollowTheFrameRate) {
    struct Case {
        int preset;
        int customMs;
        ULONGLONG period;
        DWORD pollingMs;
    };
    for (const Case& c : {Case{0, 40, 200000, 200}, Case{2, 40, 40000, 40}, Case{3, 40, 33333, 33},
                          Case{4, 20, 20000, 20}}) {
        SCOPED_TRACE(c.preset);
        GenericHost host(CLSID_SoundAudioOutputDevice);
        host.Connect();
        ASSERT_EQ(host.SetInt(1, c.preset), S_OK);
        ASSERT_EQ(host.SetInt(2, c.customMs), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), soundtest::ClockInitData(c.period));
        EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{c.pollingMs});
    }
}

// Ticked by a WaveOutput playing on the null device while the host's clock stands still, the
// clock finds the device far ahead and lengthens its next period by the drift; without a playing
// device nothing ticks it and its period stays.
TEST(AudioOutputDevice, TicksOfAPlayingDeviceCorrectThePeriod) {
    const ztr::audio::SteppedPaceScope stepped;
    GenericHost clock(CLSID_SoundAudioOutputDevice);
    clock.Connect();
    ASSERT_EQ(clock.SetInt(1, 2), S_OK);  // 25 fps
    ASSERT_EQ(clock.Init(), S_OK);
    clock.scheduler.systemTime = 5000;
    ASSERT_EQ(clock.Start(), S_OK);
    ASSERT_EQ(clock.Execute(), S_OK);
    EXPECT_EQ(clock.scheduler.PollingTimes().back(), 40u);

    GenericHost player(CLSID_SoundWaveOutput);  // device 0, the null device
    player.Connect();
    player.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 441, 44100));
    ASSERT_EQ(player.Init(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    for (int period = 0; period < 6; ++period) {  // several 10 ms buffers played
        ASSERT_TRUE(ztr::audio::AdvanceSteppedPace(10ms)) << period;
    }
    ASSERT_EQ(clock.Execute(), S_OK);
    player.Stop();
    player.Done();
    clock.Stop();
    EXPECT_GT(clock.scheduler.PollingTimes().back(), 40u + 10u);
    EXPECT_EQ(clock.scheduler.Published(0).size(), 2u);
}

// 1764-sample input buffers and a 10 ms clock: each input gives four 441-sample outputs, the
// first pass after Init loading the input.
TEST(BufferSizeAdaptToClock, SplitsLongBuffersIntoClockSizedOnes) {
    GenericHost host(CLSID_SoundBufferSizeAdaptToClock);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(10000));
    IZontaraDatatype* object =
        host.scheduler.SetInput(1, CLSID_DTSoundBuffer, soundtest::SoundInitData(1, 1764, 44100));
    IDTSoundBuffer* input = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&input)), S_OK);
    input->Release();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), soundtest::SoundInitData(1, 441, 44100));
    // The next input is loaded in the pass that uses up the one before: by then the stream's
    // next buffer has come, as it does in a patch where both run at the same rate.
    const auto fill = [&](int b) {
        for (DWORD i = 0; i < 1764; ++i) {
            input->SetSample(0, i, static_cast<float>(b * 2000 + i) / 32768.0f);
        }
    };
    fill(0);
    for (int pass = 0; pass < 8; ++pass) {
        if (pass % 4 == 3) {
            fill(pass / 4 + 1);
        }
        ASSERT_EQ(host.Execute(), S_OK);
    }
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 8u);
    for (std::size_t k = 0; k < published.size(); ++k) {
        const auto samples = soundtest::ChannelOf(published[k].serialized, 441, 0);
        const int b = static_cast<int>(k / 4);
        for (DWORD i = 0; i < 441; ++i) {
            ASSERT_EQ(std::lround(samples[i] * 32768.0f), b * 2000 + (k % 4) * 441 + i) << k;
        }
    }
    host.Done();
}

TEST(BufferSizeAdaptToClock, RefusesAClockItCannotCut) {
    GenericHost host(CLSID_SoundBufferSizeAdaptToClock);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(10));
    host.scheduler.SetInput(1, CLSID_DTSoundBuffer, soundtest::SoundInitData(1, 1764, 44100));
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CBufferSizeAdaptToClock::Init -- Unable to compute the required buffer size\n"});
}

}  // namespace

namespace {

// The device a patch names is found again by name wherever it now sits in the list; a record
// too short or of another block is refused.
TEST(DeviceRecord, FindsTheDeviceAgainByNameAndRefusesForeignRecords) {
    GenericHost saved(CLSID_SoundWaveInput);
    ASSERT_EQ(saved.SetInt(0, 1), S_OK);  // the loopback pair, second in the layer's list
    DWORD size = 0;
    ASSERT_EQ(saved.block()->GetPrivateDataSize(&size), S_OK);
    gentest::Bytes record(size);
    ASSERT_EQ(saved.block()->SavePrivateData(record.data()), S_OK);
    ASSERT_EQ(size, 20u + 8u);  // "loopback"

    GenericHost loaded(CLSID_SoundWaveInput);
    loaded.Connect();
    ASSERT_EQ(loaded.block()->LoadPrivateData(size, record.data()), S_OK);
    EXPECT_EQ(loaded.GetInt(0), 1);
    const auto warnings = loaded.manager.Texts(ZTRM_WARNING_LEVEL);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[1], "\t\t\t\t\t\t\t\t     Old device index was 0 (null)\n");
    EXPECT_EQ(warnings[2], "\t\t\t\t\t\t\t\t     New device index was 1 (loopback)\n");

    GenericHost clocked(CLSID_SoundWaveInputExternalClock);
    clocked.Connect();
    EXPECT_EQ(clocked.block()->LoadPrivateData(size, record.data()), E_FAIL);
    EXPECT_EQ(clocked.block()->LoadPrivateData(12, record.data()), E_FAIL);
    EXPECT_EQ(clocked.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "CWaveInputBase::LoadPrivateData -- clsid is wrong: corrupted private data?\n",
                  "CWaveInputBase::LoadPrivateData -- dwSize == 12: should be at least 20\n"}));
}

}  // namespace
