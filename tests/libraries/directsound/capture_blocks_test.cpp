// DSoundInput, DSoundInputExternalClock and the superseded DSoundInput: buffer sizes from the
// presets and the clock's period, the superseded block's first pass, the device choice and the
// private data.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dsound_clsids.h"
#include "dsound_devices.h"
#include "generic_host.h"
#include "platform/sync.h"
#include "sound_test_support.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kLoopback = 1;  // after the null device, in both directions
constexpr const char kSizeError[] =
    "CDSoundInput::Init -- Unable to compute the required buffer size\n";
constexpr const char kInvalidSize[] = "CDSoundInput::Init -- Invalid buffer size\n";

// Frequency preset (0: 44100, 1: 48000, 2: custom) and the custom frequency.
void SetFrequency(GenericHost& block, int preset, int custom = 44100) {
    ASSERT_EQ(block.SetInt(1, preset), S_OK);
    ASSERT_EQ(block.SetInt(2, custom), S_OK);
}

TEST(DSoundInputExternalClock, TakesItsBufferSizeFromTheClockPeriod) {
    struct Case {
        ULONGLONG period;
        int preset;
        DWORD samples;  // 0: refused
        std::vector<std::string> errors, warnings;
    };
    const Case cases[] = {
        {40000, 0, 1764, {}, {}},
        {33333,
         1,
         1600,
         {},
         {"CDSoundInput::Init -- The clock period (33333 microsecs) is not an integer number of "
          "milliseconds.\nThe computed buffer size is not guaranteed to be exact\n"}},
        {33000, 0, 0, {kSizeError}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        GenericHost block(CLSID_DSoundInputExternalClock);
        block.Connect();
        block.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(c.period));
        ASSERT_EQ(block.SetInt(0, kLoopback), S_OK);
        SetFrequency(block, c.preset);
        ASSERT_EQ(block.Init(), c.samples != 0 ? S_OK : E_FAIL);
        if (c.samples != 0) {
            EXPECT_EQ(block.scheduler.OutputInitData(0),
                      soundtest::SoundInitData(2, c.samples, c.preset == 0 ? 44100 : 48000));
        }
        EXPECT_EQ(block.manager.Texts(ZTRM_ERROR_LEVEL), c.errors);
        EXPECT_EQ(block.manager.Texts(ZTRM_WARNING_LEVEL), c.warnings);
        block.Done();
    }
    GenericHost unclocked(CLSID_DSoundInputExternalClock);
    unclocked.Connect();
    EXPECT_EQ(unclocked.Init(), E_FAIL);
    EXPECT_EQ(unclocked.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CDSoundInput::Init -- Cannot access input init data (clock input)\n"});
}

// The three presets: 25 fps, 30 fps and custom; a frame rate that does not divide the frequency
// gives no size.
TEST(DSoundInput, TakesItsBufferSizeFromItsThreePresets) {
    struct Case {
        int sizePreset, custom, frequencyPreset, frequency;
        DWORD samples;
    };
    const Case cases[] = {
        {0, 0, 0, 44100, 1764}, {0, 0, 1, 48000, 1920},  {1, 0, 0, 44100, 1470},
        {1, 0, 1, 48000, 1600}, {2, 500, 0, 44100, 500}, {1, 0, 2, 11025, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizePreset * 100000 + c.frequency);
        GenericHost block(CLSID_DSoundInput);
        block.Connect();
        EXPECT_EQ(block.GetInt(6), 0);  // 25 fps
        ASSERT_EQ(block.SetInt(0, kLoopback), S_OK);
        SetFrequency(block, c.frequencyPreset, c.frequency);
        ASSERT_EQ(block.SetInt(6, c.sizePreset), S_OK);
        ASSERT_EQ(block.SetInt(7, c.custom), S_OK);
        ASSERT_EQ(block.Init(), c.samples != 0 ? S_OK : E_FAIL);
        if (c.samples != 0) {
            EXPECT_EQ(block.scheduler.OutputInitData(0),
                      soundtest::SoundInitData(2, c.samples, static_cast<DWORD>(c.frequency)));
            EXPECT_NE(block.scheduler.WakeEvent(), nullptr);
        } else {
            EXPECT_EQ(block.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{kInvalidSize});
        }
        block.Done();
    }
}

TEST(DSoundInputOld, DeliversItsFirstBufferOnTheSecondPassAfterStart) {
    GenericHost block(CLSID_DSoundInputOld);
    block.Connect();
    ASSERT_EQ(block.SetInt(0, kLoopback), S_OK);
    ASSERT_EQ(block.SetInt(1, 100), S_OK);  // ms
    ASSERT_EQ(block.SetInt(5, 0), S_OK);    // mono
    ASSERT_EQ(block.Init(), S_OK);
    EXPECT_EQ(block.scheduler.OutputInitData(0), soundtest::SoundInitData(1, 4410, 44100));
    ASSERT_EQ(block.Start(), S_OK);
    const HANDLE wake = block.scheduler.WakeEvent();
    ASSERT_EQ(WaitForSingleObject(wake, 0), WAIT_OBJECT_0) << "Start wakes the first pass";
    ASSERT_EQ(block.Execute(), S_OK);
    EXPECT_TRUE(block.scheduler.Published(0).empty()) << "the first pass only starts capturing";
    ASSERT_EQ(WaitForSingleObject(wake, 2000), WAIT_OBJECT_0);
    ASSERT_EQ(block.Execute(), S_OK);
    EXPECT_EQ(block.scheduler.Published(0).size(), 1u);
    block.Stop();
    block.Done();
}

TEST(DirectSoundBlocks, RefuseAnUnavailableDevice) {
    for (const CLSID& clsid : {CLSID_DSoundInput, CLSID_DSoundInputOld, CLSID_DSoundOutput}) {
        GenericHost block(clsid);
        block.Connect();
        EXPECT_EQ(block.SetInt(0, 1000), E_FAIL);
        EXPECT_EQ(block.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                  std::vector<std::string>{"Unavailable device\n"});
        EXPECT_EQ(block.GetInt(0), 0);
    }
}

// Saved on the loopback device, loaded into blocks of the same class on the null device: the
// record names the loopback by its id and description and moves the block there; another class's
// record is refused.
TEST(DirectSoundBlocks, PrivateDataFindsTheDeviceAgain) {
    for (const CLSID& clsid : {CLSID_DSoundInput, CLSID_DSoundInputOld, CLSID_DSoundOutput}) {
        GenericHost saved(clsid);
        ASSERT_EQ(saved.SetInt(0, kLoopback), S_OK);
        DWORD size = 0;
        ASSERT_EQ(saved.block()->GetPrivateDataSize(&size), S_OK);
        Bytes record(size);
        ASSERT_EQ(saved.block()->SavePrivateData(record.data()), S_OK);
        ASSERT_GT(size, 36u);
        EXPECT_TRUE(ztr::le::LoadGuid(record.data()) == clsid);
        EXPECT_TRUE(ztr::le::LoadGuid(record.data() + 16) == ztr::dsound::DeviceIdOf("loopback"));
        EXPECT_EQ(ztr::le::LoadU32(record.data() + 32), size - 36);

        GenericHost loaded(clsid);
        loaded.Connect();
        ASSERT_EQ(loaded.block()->LoadPrivateData(size, record.data()), S_OK);
        EXPECT_EQ(loaded.GetInt(0), kLoopback);
        EXPECT_EQ(loaded.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});

        GenericHost other(clsid == CLSID_DSoundOutput ? CLSID_DSoundInput : CLSID_DSoundOutput);
        EXPECT_EQ(other.block()->LoadPrivateData(size, record.data()), E_FAIL);
        EXPECT_EQ(other.block()->LoadPrivateData(20, record.data()), E_FAIL);
    }
}

}  // namespace
