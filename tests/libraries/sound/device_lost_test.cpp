// The device blocks on a JACK server that goes away mid-run: each says once which device stopped
// and why, and the patch goes on (nothing hangs, nothing more is printed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "device_items.h"
#include "generic_host.h"
#include "jack_server.h"
#include "platform/audio/audio_device.h"
#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kSamples = 441;

// The blocks' "Device" item of the default JACK server.
int JackDevice(bool capture) {
    return soundtest::DeviceItem("jack", capture);
}

std::string Errors(const GenericHost& host) {
    std::string all;
    for (const std::string& text : host.manager.Texts(ZTRM_ERROR_LEVEL))
        all += text;
    return all;
}

TEST(SoundDeviceLost, WaveInputAndOutputSayOnceThatTheirJackServerWentAway) {
    jacktest::JackServer server(44100, 256);
    if (server.recorder() == nullptr) {
        GTEST_SKIP() << "no JACK server can run here";
    }
    // Before any block lists the devices: the back-end is the server just started.
    setenv(ztr::audio::kBackEndSetting, "jack", 1);
    ASSERT_GE(JackDevice(true), 0);

    GenericHost input(CLSID_SoundWaveInput);
    input.Connect();
    ASSERT_EQ(input.SetInt(0, JackDevice(true)), S_OK);
    ASSERT_EQ(input.SetInt(7, 4), S_OK);  // custom buffer size
    ASSERT_EQ(input.SetInt(8, static_cast<int>(kSamples)), S_OK);
    ASSERT_EQ(input.Init(), S_OK) << Errors(input);
    GenericHost output(CLSID_SoundWaveOutput);
    output.Connect();
    ASSERT_EQ(output.SetInt(0, JackDevice(false)), S_OK);
    output.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, kSamples, 44100));
    ASSERT_EQ(output.Init(), S_OK) << Errors(output);
    ASSERT_EQ(input.Start(), S_OK);
    ASSERT_EQ(output.Start(), S_OK);
    const HANDLE wake = input.scheduler.WakeEvent();
    ASSERT_NE(wake, nullptr);
    ASSERT_EQ(WaitForSingleObject(wake, 5000), WAIT_OBJECT_0) << "the input never captured";
    ASSERT_EQ(input.Execute(), S_OK);

    server.Terminate();
    const std::string lost = "The sound device 'jack' stopped: the JACK server has gone away\n";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((Errors(input).empty() || Errors(output).empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        if (WaitForSingleObject(wake, 10) == WAIT_OBJECT_0) {
            EXPECT_EQ(input.Execute(), S_OK);
        }
        EXPECT_EQ(output.Execute(), S_OK);
    }
    for (int pass = 0; pass < 10; ++pass) {
        output.Execute();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(Errors(input), lost);
    EXPECT_EQ(Errors(output), lost);
    EXPECT_EQ(input.Stop(), S_OK);
    EXPECT_EQ(output.Stop(), S_OK);
    input.Done();
    output.Done();
}

}  // namespace
