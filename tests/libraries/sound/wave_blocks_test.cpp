// The wave file writer and reader blocks on the fake host: what the writer puts in the file, its
// warnings and corrections, the reader's transport states, end-of-file bangs and clocks, and a
// file written by the one read back by the other.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "wave_file.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using soundtest::ChannelOf;
using soundtest::SoundInitData;
using soundtest::TempPath;
using soundtest::WavBuilder;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

IDTSoundBuffer* SoundInput(GenericHost& host, DWORD channels, DWORD samples, DWORD rate) {
    IZontaraDatatype* object =
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer, SoundInitData(channels, samples, rate));
    IDTSoundBuffer* sound = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)), S_OK);
    sound->Release();  // the scheduler keeps the object
    return sound;
}

// Channel c, sample i of the writer's input holds (c + 1) / 8 + i / 100000: every written sample
// says where it came from.
float InputSample(DWORD channel, DWORD i) {
    return static_cast<float>((channel + 1) / 8.0 + i / 100000.0);
}

std::int16_t Pcm16(float s) {
    return static_cast<std::int16_t>(std::lrint(s * 32768.0f));
}

class WriterTest : public ::testing::Test {
protected:
    void Begin(DWORD channels, DWORD samples, DWORD rate, int stereo, int left, int right) {
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        ASSERT_EQ(host.SetInt(2, stereo), S_OK);
        ASSERT_EQ(host.SetInt(3, left), S_OK);
        ASSERT_EQ(host.SetInt(4, right), S_OK);
        input = SoundInput(host, channels, samples, rate);
        for (DWORD c = 0; c < channels; ++c) {
            for (DWORD i = 0; i < samples; ++i) {
                input->SetSample(c, i, InputSample(c, i));
            }
        }
    }
    std::string path = TempPath("written.wav");
    GenericHost host{CLSID_SoundWaveFileWriter};
    IDTSoundBuffer* input = nullptr;
};

TEST_F(WriterTest, WritesTheChosenChannelsAndPatchesTheSizesAtTheEnd) {
    Begin(4, 100, 44100, 1, 2, 3);
    ASSERT_EQ(host.Init(), S_OK);
    Bytes bytes = soundtest::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u);  // while the patch runs the header says 4 and 0
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 4), 4u);
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 40), 0u);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Stop(), S_OK);
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_TRUE(host.manager.Messages().empty());
    bytes = soundtest::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 2 * 100 * 4);
    const auto header = MakeWaveHeader(MakePcmFormat(2, 44100, 16), 36 + 800, 800);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 44), Bytes(header.begin(), header.end()));
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 28), 176400u);
    for (DWORD i = 0; i < 100; ++i) {
        const BYTE* frame = bytes.data() + 44 + 4 * i;
        ASSERT_EQ(static_cast<std::int16_t>(ztr::le::LoadU16(frame)), Pcm16(InputSample(2, i)));
        ASSERT_EQ(static_cast<std::int16_t>(ztr::le::LoadU16(frame + 2)), Pcm16(InputSample(3, i)));
    }
}

// A file that cannot be made (here its folder would lie under a plain file, which no user may
// make, root included) fails the lock with the file's name and the system's reason.
TEST_F(WriterTest, AFileThatCannotBeMadeIsNamedWithTheSystemsReason) {
    const std::string plain = TempPath("plain-file");
    std::ofstream(plain) << "not a folder";
    path = plain + "/written.wav";
    Begin(1, 100, 44100, 0, 0, 0);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"cannot open \"" + path + "\": Not a directory\n"});
}

TEST_F(WriterTest, HundredStereoBuffersGiveTheirSizes) {
    Begin(2, 1764, 44100, 1, 0, 1);
    ASSERT_EQ(host.Init(), S_OK);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    ASSERT_EQ(host.Done(), S_OK);
    const Bytes bytes = soundtest::ReadBytes(path);
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 40), 705600u);
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 4), 705636u);
    EXPECT_EQ(bytes.size(), 705644u);
}

// The most data bytes the writers started from then on take, lowered for the guard's life so that
// a test reaches the end of a WAV file with a few buffers.
class MostWaveDataBytes {
public:
    explicit MostWaveDataBytes(DWORD most) { Set(most); }
    ~MostWaveDataBytes() { Set(0); }
    MostWaveDataBytes(const MostWaveDataBytes&) = delete;
    MostWaveDataBytes& operator=(const MostWaveDataBytes&) = delete;

private:
    static void Set(DWORD most) {
        using SetFn = void (*)(DWORD);
        auto set = reinterpret_cast<SetFn>(
            dlsym(gentest::LibraryHandle(), "ZtrSoundSetMostWaveDataBytes"));
        ASSERT_NE(set, nullptr) << dlerror();
        set(most);
    }
};

// A recording that reaches the most a WAV file holds (lowered here to 1002 data bytes: 16-bit
// stereo frames of 4 bytes, 100 to a buffer) keeps the last whole frame that fits, says so once,
// and its header then gives exactly what the file holds.
TEST_F(WriterTest, StopsAtTheLastWholeFrameThatFitsWithOneMessage) {
    const MostWaveDataBytes most(1002);
    Begin(2, 100, 44100, 1, 0, 1);
    ASSERT_EQ(host.Init(), S_OK);
    for (DWORD pass = 0; pass < 5; ++pass) {
        // Frame f of the recording holds input sample f, whichever pass it came with.
        for (DWORD c = 0; c < 2; ++c)
            for (DWORD i = 0; i < 100; ++i)
                input->SetSample(c, i, InputSample(c, 100 * pass + i));
        ASSERT_EQ(host.Execute(), S_OK);
    }
    ASSERT_EQ(host.Done(), S_OK);
    const std::vector<std::string> errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Sound.Output.WaveFileWriter -- The file " + path +
                             " has reached the 4 GB a WAV file can hold: the rest of the "
                             "recording is not written\n");

    const Bytes bytes = soundtest::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 1000);  // 250 frames: two buffers and half of the third
    const auto header = MakeWaveHeader(MakePcmFormat(2, 44100, 16), 36 + 1000, 1000);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 44), Bytes(header.begin(), header.end()));
    for (DWORD f = 0; f < 250; ++f) {
        const BYTE* frame = bytes.data() + 44 + 4 * f;
        ASSERT_EQ(static_cast<std::int16_t>(ztr::le::LoadU16(frame)), Pcm16(InputSample(0, f)));
        ASSERT_EQ(static_cast<std::int16_t>(ztr::le::LoadU16(frame + 2)), Pcm16(InputSample(1, f)));
    }
    CWaveFile file;
    ASSERT_TRUE(file.Open(path, 0)) << file.Error();
    EXPECT_EQ(file.GetLength(), 250u);
}

TEST_F(WriterTest, CorrectsAMonoChannelOutsideTheInput) {
    Begin(1, 10, 48000, 0, 5, 1);
    host.manager.ClearCalls();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>{
                  "Non standard sampling frequency (only 8000Hz,11025Hz, 22050Hz, 44100Hz are "
                  "standard)\n  the output file could be not read by other programs!\n",
                  "The index of the channel is bigger or equal than the number of input "
                  "channels\n"}));
    EXPECT_EQ(host.GetInt(3), 0);
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_STREQ(info->pParam[3].pchName, "Mono channel index");
    EXPECT_NE(info->pParam[3].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_EQ(info->pParam[3].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    CWaveFile file;
    ASSERT_TRUE(file.Open(path, 0)) << file.Error();
    EXPECT_EQ(file.GetChannels(), 1);
    EXPECT_EQ(file.GetSamplingRate(), 48000u);
    EXPECT_EQ(file.GetLength(), 10u);
}

TEST_F(WriterTest, RefusesStereoFromAMonoInput) {
    Begin(1, 10, 44100, 1, 0, 1);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{
                  "Stereo output is supported only if the number of input channels is >= 2\n"});
}

// What the writer wrote, the reader block plays back: the same samples after one trip through
// 16-bit PCM; and python's own wave module reads the file as we describe it.
TEST_F(WriterTest, FileWrittenIsReadBackByTheReaderAndByPython) {
    Begin(2, 441, 44100, 1, 0, 1);
    ASSERT_EQ(host.Init(), S_OK);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    ASSERT_EQ(host.Done(), S_OK);

    GenericHost reader(CLSID_SoundWaveFileReader);
    reader.Connect();
    ASSERT_EQ(reader.SetText(0, path), S_OK);
    ASSERT_EQ(reader.SetInt(2, 0), S_OK);  // no loop
    ASSERT_EQ(reader.SetInt(5, 4), S_OK);  // custom buffer size
    ASSERT_EQ(reader.SetInt(6, 441), S_OK);
    ASSERT_EQ(reader.Init(), S_OK);
    ASSERT_EQ(reader.Start(), S_OK);
    ASSERT_EQ(reader.Command(8), S_OK);  // Play
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(reader.Execute(), S_OK);
    }
    const auto published = reader.scheduler.Published(0);
    ASSERT_EQ(published.size(), 3u);
    for (const auto& p : published) {
        for (DWORD c = 0; c < 2; ++c) {
            const auto samples = ChannelOf(p.serialized, 441, c);
            for (DWORD i = 0; i < 441; ++i) {
                ASSERT_NEAR(samples[i], InputSample(c, i), 1.0 / 32768) << c << " " << i;
            }
        }
    }
    EXPECT_EQ(reader.scheduler.Published(1).size(), 1u);  // the end of the file, once
    reader.Stop();
    reader.Done();

    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1])\n"
        "assert (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()) == "
        "(2, 2, 44100, 1323), w.getparams()\n";
    const std::string scriptPath = TempPath("check.py");
    soundtest::WriteBytes(scriptPath, Bytes(script.begin(), script.end()));
    // python3 is installed by the test command: a missing one fails the check.
    EXPECT_EQ(std::system(("python3 " + scriptPath + " " + path).c_str()), 0);
}

// A mono 8000 Hz ramp file of 10 buffers of 100 samples, the last one 7 samples short.
class ReaderTest : public ::testing::Test {
protected:
    void Begin(bool loop, bool continuous = true) {
        soundtest::WriteBytes(
            path,
            WavBuilder().Riff().Format(1, 1, 8000, 16).Data16(soundtest::Ramp(kFrames)).Build());
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        ASSERT_EQ(host.SetInt(1, continuous ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(2, loop ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(5, 4), S_OK);
        ASSERT_EQ(host.SetInt(6, kBuffer), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, kBuffer, 8000));
        EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{12});
        ASSERT_EQ(host.Start(), S_OK);
    }
    // The first sample of each buffer published so far (as the ramp value it holds).
    std::vector<int> Starts() {
        std::vector<int> starts;
        for (const auto& p : host.scheduler.Published(0)) {
            starts.push_back(
                static_cast<int>(std::lround(ChannelOf(p.serialized, kBuffer, 0)[0] * 32768.0f)));
        }
        return starts;
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    static constexpr DWORD kBuffer = 100;
    static constexpr DWORD kFrames = 993;
    static constexpr int kPlay = 8, kPause = 9, kStop = 10, kRewind = 11;
    std::string path = TempPath("ramp8k.wav");
    GenericHost host{CLSID_SoundWaveFileReader};
};

TEST_F(ReaderTest, PlaysToTheEndPadsTheLastBufferAndStops) {
    Begin(false);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    // Ten buffers, then silence again in Stop (continuous).
    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 12u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(starts[i], 100 * i);
    }
    const auto last = ChannelOf(host.scheduler.Published(0)[9].serialized, kBuffer, 0);
    EXPECT_NEAR(last[92], 992 / 32768.0, 1e-7);
    EXPECT_EQ(last[93], 0.0f);  // padded with silence
    EXPECT_EQ(starts[10], 0);
    EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
    const auto calls = host.manager.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetIcon 1"), 2);  // Init, then the end
}

TEST_F(ReaderTest, LoopsForeverWithABangAtEachWrap) {
    Begin(true);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    const auto starts = Starts();
    EXPECT_EQ(starts[9], 900);
    EXPECT_EQ(starts[10], 7);  // the wrapped read went on from the first frame
    EXPECT_EQ(host.scheduler.Published(1).size(), 2u);
}

TEST_F(ReaderTest, PauseRepeatsStopIsSilentAndRewindGoesBackTwoBuffers) {
    Begin(true);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    ASSERT_EQ(host.Command(kPause), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Command(kRewind), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Command(kStop), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto starts = Starts();
    EXPECT_EQ(starts, (std::vector<int>{0, 100, 200, 300, 400, 500, 500, 200, 0, 0}));
    const auto stopped = ChannelOf(host.scheduler.Published(0).back().serialized, kBuffer, 0);
    EXPECT_EQ(stopped, std::vector<float>(kBuffer, 0.0f));
}

TEST_F(ReaderTest, WithoutContinuousPauseAndStopSendNothing) {
    Begin(true, false);
    ASSERT_EQ(host.Execute(), S_OK);  // Stop
    ASSERT_EQ(host.Command(kPlay), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Command(kPause), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Starts(), std::vector<int>{0});
}

TEST_F(ReaderTest, RefusesARunTimeFileOfAnotherShape) {
    Begin(true);
    const std::string other = TempPath("other.wav");
    soundtest::WriteBytes(
        other, WavBuilder().Riff().Format(1, 2, 44100, 16).Data16(soundtest::Ramp(10)).Build());
    EXPECT_EQ(host.SetText(0, other), E_FAIL);
    const std::string indent(40, ' ');
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "Sound.Input.WaveFileReader::SetParam -- File " + other +
                      " cannot be opened while the patch is running!\n",
                  indent + "The number of channels differs from the file currently in use.\n",
                  indent + "The sampling frequency differs from the file currently in use.\n"}));
    ASSERT_EQ(host.Command(kPlay), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Starts(), std::vector<int>{0});
}

TEST(WaveFileReaderBlock, RefusesADamagedFileSayingWhy) {
    const std::string path = TempPath("float.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(3, 1, 8000, 32).Chunk("data", Bytes(8, 0)).Build());
    GenericHost host(CLSID_SoundWaveFileReader);
    host.Connect();
    ASSERT_EQ(host.SetText(0, path), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Cannot open wave file, check that filename is correct\n"});
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{path + ": the samples are not PCM (compressed, float and "
                                              "extensible files are not read)\n"});
}

TEST(WaveFileReaderBlock, ExternalClockSetsTheBufferSize) {
    const std::string path = TempPath("clocked.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(soundtest::Ramp(4000)).Build());
    struct Case {
        ULONGLONG period;
        DWORD samples;  // 0: refused
    };
    for (const Case& c : {Case{40000, 1764}, Case{33333, 1470}, Case{10, 0}}) {
        SCOPED_TRACE(c.period);
        GenericHost host(CLSID_SoundWaveFileReaderExternalClock);
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(c.period));
        if (c.samples == 0) {
            EXPECT_EQ(host.Init(), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{"Unable to compute the required buffer size\n"});
            continue;
        }
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, c.samples, 44100));
        host.Done();
    }
}

}  // namespace
