// The host block with each in-tree test plug-in on the fake host: pins and parameters as the
// effect describes them, channel layouts, mono on a stereo input, clipping, programs, idle
// requests, MIDI into the instrument, refusals in Init; the dispatcher entered from two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "sound_test_support.h"
#include "vst_support.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using soundtest::ChannelOf;
using soundtest::SoundInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kSamples = 64;
constexpr DWORD kRate = 48000;

// Sample i of input channel c: ramps that differ per channel and reach past full scale.
float In(DWORD c, DWORD i) {
    return static_cast<float>((static_cast<int>(i) - 32) / 40.0 + c * 0.125);
}

float Clip(float s) {
    return std::clamp(s, -1.0f, 1.0f);
}

std::vector<std::string> InputLabels(GenericHost& host) {
    std::vector<std::string> labels;
    for (int k = 0; k < host.Info()->iNumInputs; ++k) {
        labels.emplace_back(host.Info()->pInput[k].pchName);
    }
    return labels;
}

std::vector<std::string> OutputLabels(GenericHost& host) {
    std::vector<std::string> labels;
    for (int k = 0; k < host.Info()->iNumOutputs; ++k) {
        labels.emplace_back(host.Info()->pOutput[k].pchName);
    }
    return labels;
}

std::vector<std::string> ParamLabels(GenericHost& host) {
    std::vector<std::string> labels;
    for (int k = 0; k < host.Info()->iNumParams; ++k) {
        labels.emplace_back(host.Info()->pParam[k].pchName);
    }
    return labels;
}

// Input pin `pin` with `channels` channels, channel c holding In(firstChannel + c, i).
void FeedSound(GenericHost& host, int pin, DWORD channels, DWORD firstChannel,
               DWORD samples = kSamples, DWORD rate = kRate) {
    IZontaraDatatype* object =
        host.scheduler.SetInput(pin, CLSID_DTSoundBuffer, SoundInitData(channels, samples, rate));
    IDTSoundBuffer* sound = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)), S_OK);
    sound->Release();
    for (DWORD c = 0; c < channels; ++c) {
        for (DWORD i = 0; i < samples; ++i) {
            sound->SetSample(c, i, In(firstChannel + c, i));
        }
    }
}

// Channel `channel` of the last buffer output `pin` published.
std::vector<float> Output(GenericHost& host, int pin, DWORD channel, DWORD samples = kSamples) {
    const auto published = host.scheduler.Published(pin);
    if (published.empty()) {
        ADD_FAILURE() << "output " << pin << " published nothing";
        return {};
    }
    return ChannelOf(published.back().serialized, samples, channel);
}

std::vector<float> Expected(float (*sample)(DWORD i), DWORD samples = kSamples) {
    std::vector<float> values(samples);
    for (DWORD i = 0; i < samples; ++i) {
        values[i] = sample(i);
    }
    return values;
}

void RunOnce(GenericHost& host) {
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
}

TEST(StereoGainTest, DescribesOneStereoPairAndItsParameter) {
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    EXPECT_STREQ(host.Info()->pchInfo,
                 "This block allows a VST plugin to operate inside an Zontara patch");
    EXPECT_EQ(host.Info()->dwExecutionFlags, ZTREF_PASSIVE);
    EXPECT_EQ(host.Info()->dwGuiFlags, ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG);
    EXPECT_EQ(host.Info()->iMaxNumInstances, 0);
    EXPECT_EQ(host.Info()->lpdwIconResource[0], 22001u);
    EXPECT_EQ(ParamLabels(host),
              (std::vector<std::string>{"Gain", "Audio Inputs", "Audio Outputs"}));
    EXPECT_STREQ(host.Info()->pParam[0].pchUnit, "x2");
    EXPECT_EQ(host.Info()->pParam[0].dMax, 1.0);
    EXPECT_EQ(InputLabels(host), std::vector<std::string>{"Audio (Stereo)"});
    EXPECT_EQ(OutputLabels(host), std::vector<std::string>{"Audio (Stereo)"});
    EXPECT_EQ(host.GetInt(1), 0);
    EXPECT_EQ(host.SetInt(3, 0), E_FAIL);
}

TEST(StereoGainTest, TheEditorNeedsAnX11Session) {
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(host.block()->OpenCustomDlg(&window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "The plugin's editor cannot be opened: it needs an X11 session\n"});
    EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
}

TEST(StereoGainTest, MultipliesBothChannelsAndClipsSampleForSample) {
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    ASSERT_EQ(host.SetDouble(0, 0.75), S_OK);  // gain 1.5
    FeedSound(host, 0, 2, 0);
    RunOnce(host);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, kSamples, kRate));
    EXPECT_EQ(Output(host, 0, 0), Expected([](DWORD i) { return Clip(In(0, i) * 1.5f); }));
    EXPECT_EQ(Output(host, 0, 1), Expected([](DWORD i) { return Clip(In(1, i) * 1.5f); }));
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(StereoGainTest, AMonoBufferFeedsBothChannelsOfAnEffectThatTakesMono) {
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    FeedSound(host, 0, 1, 0);
    RunOnce(host);
    EXPECT_EQ(Output(host, 0, 0), Expected([](DWORD i) { return Clip(In(0, i)); }));
    EXPECT_EQ(Output(host, 0, 1), Expected([](DWORD i) { return Clip(In(0, i)); }));
}

TEST(StereoGainTest, MonoLayoutsGiveOnePinPerChannel) {
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyBlockInfoChange", "NotifyBlockInfoChange"}));
    EXPECT_EQ(InputLabels(host), (std::vector<std::string>{"Audio (Mono)", "Audio (Mono)"}));
    EXPECT_EQ(OutputLabels(host), (std::vector<std::string>{"Audio (Mono)", "Audio (Mono)"}));
    FeedSound(host, 0, 1, 0);
    FeedSound(host, 1, 1, 1);
    RunOnce(host);
    EXPECT_EQ(host.scheduler.OutputInitData(1), SoundInitData(1, kSamples, kRate));
    EXPECT_EQ(Output(host, 0, 0), Expected([](DWORD i) { return Clip(In(0, i)); }));
    EXPECT_EQ(Output(host, 1, 0), Expected([](DWORD i) { return Clip(In(1, i)); }));
}

struct Refusal {
    const char* name;
    int layout;
    DWORD channels[2];
    DWORD samples[2];
    DWORD rates[2];
    const char* message;
};

class StereoGainRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(StereoGainRefusalTest, InitRefusesInputsThatDoNotFit) {
    const Refusal& refusal = GetParam();
    GenericHost host(vsttest::PluginClsid("StereoGain"));
    host.Connect();
    ASSERT_EQ(host.SetInt(1, refusal.layout), S_OK);
    const int pins = refusal.layout == 1 ? 2 : 1;
    for (int pin = 0; pin < pins; ++pin) {
        FeedSound(host, pin, refusal.channels[pin], 0, refusal.samples[pin], refusal.rates[pin]);
    }
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{refusal.message});
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StereoGainRefusalTest,
    ::testing::Values(
        Refusal{"StereoOnMono",
                1,
                {2, 1},
                {64, 64},
                {kRate, kRate},
                "The audio input has 2 channels but the block expects 1 channels\n"},
        Refusal{"ThreeOnStereo",
                0,
                {3, 0},
                {64, 0},
                {kRate, 0},
                "The audio input has 3 channels but the block expects 2 channels\n"},
        Refusal{"Samples",
                1,
                {1, 1},
                {64, 32},
                {kRate, kRate},
                "The audio input number 1 has a number of samples different from audio input "
                "number 0\n"},
        Refusal{"Rates",
                1,
                {1, 1},
                {64, 64},
                {kRate, 44100},
                "The audio input number 1 has a sampling frequency different from audio input "
                "number 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OddChannelsTest, DescribesNamedMonoPinsProgramsAndAnAddingEffect) {
    GenericHost host(vsttest::PluginClsid("OddChannels"));
    EXPECT_EQ(ParamLabels(host),
              (std::vector<std::string>{"Offset", "Program", "Audio Inputs", "Audio Outputs"}));
    const ZTR_PARAM_INFO& program = host.Info()->pParam[1];
    ASSERT_EQ(program.iNumOptions, 3);
    EXPECT_STREQ(program.pOptions[1], "Double ");  // program names keep their spaces
    EXPECT_EQ(host.Info()->pParam[0].pchUnit, nullptr);
    EXPECT_EQ(host.GetInt(2), 1);  // odd channel counts start in mono
    EXPECT_EQ(host.GetInt(3), 1);
    EXPECT_EQ(host.GetInt(1), 0);  // the constructor left the effect on program 0
    EXPECT_EQ(InputLabels(host), (std::vector<std::string>{"In 0", "In 1", "In 2"}));
    EXPECT_EQ(OutputLabels(host), (std::vector<std::string>{"Out 0", "Out 1", "Out 2"}));
}

// After Start the effect asks for idle time and wants two idle calls: those passes process
// nothing; the third does.
void RunPastIdle(GenericHost& host) {
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.scheduler.Published(0).empty());
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
}

TEST(OddChannelsTest, ProgramsScaleEveryChannelAfterTheIdlePasses) {
    GenericHost host(vsttest::PluginClsid("OddChannels"));
    host.Connect();
    ASSERT_EQ(host.SetInt(1, 1), S_OK);  // "Double "
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
    EXPECT_EQ(host.GetInt(1), 1);
    ASSERT_EQ(host.SetDouble(0, 0.25), S_OK);
    for (int pin = 0; pin < 3; ++pin) {
        FeedSound(host, pin, 1, static_cast<DWORD>(pin));
    }
    RunPastIdle(host);
    EXPECT_EQ(Output(host, 0, 0), Expected([](DWORD i) { return Clip(In(0, i) * 2.0f); }));
    EXPECT_EQ(Output(host, 1, 0), Expected([](DWORD i) { return Clip(In(1, i) * 2.0f + 0.25f); }));
    EXPECT_EQ(Output(host, 2, 0), Expected([](DWORD i) { return Clip(In(2, i) * 2.0f + 0.5f); }));
}

TEST(OddChannelsTest, StereoLayoutsLeaveTheOddChannelWithoutAPin) {
    GenericHost host(vsttest::PluginClsid("OddChannels"));
    host.Connect();
    ASSERT_EQ(host.SetInt(2, 0), S_OK);
    ASSERT_EQ(host.SetInt(3, 0), S_OK);
    ASSERT_EQ(host.SetInt(1, 2), S_OK);  // "Loud": x8, clipped
    ASSERT_EQ(host.SetDouble(0, 0.5), S_OK);
    EXPECT_EQ(InputLabels(host), std::vector<std::string>{"Audio (Stereo)"});
    EXPECT_EQ(OutputLabels(host), std::vector<std::string>{"Audio (Stereo)"});
    FeedSound(host, 0, 2, 0);
    RunPastIdle(host);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, kSamples, kRate));
    EXPECT_EQ(Output(host, 0, 0), Expected([](DWORD i) { return Clip(In(0, i) * 8.0f); }));
    EXPECT_EQ(Output(host, 0, 1), Expected([](DWORD i) { return Clip(In(1, i) * 8.0f + 0.5f); }));
}

TEST(TinySynthTest, AnInstrumentWithoutAudioInputsTakesMidiOnly) {
    GenericHost host(vsttest::PluginClsid("TinySynth"));
    EXPECT_EQ(InputLabels(host), std::vector<std::string>{"MIDI"});
    EXPECT_EQ(host.Info()->pInput[0].clsidDataType, CLSID_DTMIDIBuffer);
    EXPECT_EQ(host.Info()->dwExecutionFlags, ZTREF_PASSIVE);
    EXPECT_EQ(OutputLabels(host), std::vector<std::string>{"Audio (Stereo)"});
}

TEST(TinySynthTest, NotesStartAtTheFramesOfTheirTimeStamps) {
    GenericHost host(vsttest::PluginClsid("TinySynth"));
    host.Connect();
    IZontaraDatatype* object = host.scheduler.SetInput(0, CLSID_DTMIDIBuffer);
    IDTMIDIBuffer* midi = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDTMIDIBuffer, reinterpret_cast<void**>(&midi)), S_OK);
    midi->Release();
    // Stamped 0, then from the first non-zero stamp: 0, 5 and 10 ms at 44100 Hz.
    const char noteOn = static_cast<char>(0x90);
    midi->AddCommand(noteOn, 60, 127, 0);
    midi->AddCommand(noteOn, 60, 64, 1000);
    midi->AddCommand(noteOn, 62, 32, 1005);
    midi->AddCommand(static_cast<char>(0x80), 62, 0, 1010);
    RunOnce(host);
    constexpr DWORD kBlock = 1024;  // no audio input: the block's own size and rate
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, kBlock, 44100));
    auto level = [](DWORD i) { return i < 220 ? 64 / 127.0f : i < 441 ? 32 / 127.0f : 0.0f; };
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    for (DWORD i = 0; i < kBlock; ++i) {
        left[i] = level(i);
        right[i] = -level(i);
    }
    EXPECT_EQ(Output(host, 0, 0, kBlock), left);
    EXPECT_EQ(Output(host, 0, 1, kBlock), right);
}

// Programs and parameters changed on the GUI thread while the scheduler thread processes: every
// call into the effect is serialised, so the thread sanitizer sees no race inside it.
TEST(OddChannelsTest, TheEffectIsEnteredByOneThreadAtATime) {
    GenericHost host(vsttest::PluginClsid("OddChannels"));
    host.Connect();
    for (int pin = 0; pin < 3; ++pin) {
        FeedSound(host, pin, 1, static_cast<DWORD>(pin));
    }
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    std::atomic<bool> done{false};
    std::thread gui([&] {
        for (int k = 0; !done.load(); ++k) {
            host.SetInt(1, k % 3);
            host.GetInt(1);
            host.SetDouble(0, 0.25 * (k % 3));
        }
    });
    for (int pass = 0; pass < 300; ++pass) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    done = true;
    gui.join();
    EXPECT_EQ(host.scheduler.Published(0).size(), 298u);
}

}  // namespace
