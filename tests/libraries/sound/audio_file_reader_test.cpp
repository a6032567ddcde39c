// Sound files decoded through the media layer: fixtures of several formats made by sox and
// ffmpeg, decoded to the end and checked against ffprobe; the AudioFileReader block playing them
// with and without loop and filling; damaged files refused or cut short, never a crash; the
// "SyncIn" layout and the superseded readers' parameter indexes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio_file_source.h"
#include "generic_host.h"
#include "media_fixtures.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/clock.h"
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

struct MediaFile {
    const char* name;
    const char* make;  // shell command; $OUT is the file, $SINE the mono 22050 Hz sine
};

// A mono 22050 Hz MP3 (played as stereo 44100 Hz), Vorbis, stereo 48000 Hz FLAC, and a WAV in
// the extensible layout with six 24-bit channels at 32000 Hz.
const MediaFile kMediaFiles[] = {
    {"sine.mp3", "ffmpeg -v error -y -i $SINE -c:a libmp3lame $OUT"},
    {"sine.ogg", "ffmpeg -v error -y -i $SINE -c:a libvorbis $OUT"},
    {"chord.flac", "sox -n -r 48000 -c 2 $OUT synth 0.7 sine 300 sine 500"},
    {"six.wav", "sox -n -r 32000 -c 6 -b 24 $OUT synth 0.9 sine 200"},
};

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), value);
        at += value.size();
    }
    return text;
}

// The file made once per program; "" when the tools are missing.
std::string Made(const MediaFile& file) {
    if (!soundtest::HaveMediaTools()) {
        return "";
    }
    const std::string sine = TempPath("sine22k.wav");
    static const bool sineMade =
        soundtest::Run("sox -n -r 22050 -c 1 " + sine + " synth 1.3 sine 440");
    const std::string path = TempPath(file.name);
    const std::string command = Replace(Replace(file.make, "$SINE", sine), "$OUT", path);
    if (!sineMade || !soundtest::Run(command)) {
        ADD_FAILURE() << "cannot make " << file.name << ": " << command;
        return "";
    }
    return path;
}

// Frames the file gives at 44100 Hz by ffprobe's count at the file's own rate.
long ExpectedFrames(const std::string& path) {
    return std::lround(static_cast<double>(soundtest::ProbeSamples(path)) * 44100.0 /
                       static_cast<double>(soundtest::ProbeRate(path)));
}

TEST(AudioFileSource, DecodesEachFormatToTheEndAsFfprobeCountsIt) {
    for (const MediaFile& media : kMediaFiles) {
        SCOPED_TRACE(media.name);
        const std::string path = Made(media);
        if (path.empty()) {
            GTEST_FAIL() << "the oracle did not answer (sox, ffmpeg or ffprobe missing; the test "
                            "command installs it)";
        }
        const long expected = ExpectedFrames(path);
        ASSERT_GT(expected, 0);
        for (WORD channels : {1, 2}) {
            CAudioFileSource source;
            ASSERT_TRUE(source.Open(path, channels)) << source.Error();
            EXPECT_EQ(source.GetChannels(), channels);
            EXPECT_EQ(source.GetSamplingRate(), 44100u);
            EXPECT_NEAR(source.GetDuration(), soundtest::ProbeDurationMs(path), 1.0);
            ASSERT_TRUE(source.Run());
            std::vector<BYTE> buffer(1000 * 2u * channels);
            long total = 0;
            DWORD got = 0;
            do {
                ASSERT_TRUE(source.Read(buffer.data(), 1000, &got, false, false));
                total += got;
            } while (got == 1000);
            // The resampler may round the last frame either way.
            EXPECT_NEAR(total, expected, 1);
            EXPECT_NEAR(source.GetDuration(), total * 1000.0 / 44100, 1.0);
            EXPECT_EQ(source.GetPosition(), source.GetDuration());
        }
    }
}

// A file removed while it plays: the read that would start it again gives what was decoded and
// returns.
TEST(AudioFileSource, AFileRemovedWhilePlayingEndsTheReadInsteadOfWaiting) {
    const std::string path = TempPath("removed.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(soundtest::Ramp(1500)).Build());
    CAudioFileSource source;
    ASSERT_TRUE(source.Open(path, 1)) << source.Error();
    ASSERT_TRUE(source.Run());
    ASSERT_EQ(std::remove(path.c_str()), 0);
    std::vector<BYTE> buffer(2 * 1000);
    DWORD got = 0;
    ASSERT_TRUE(source.Read(buffer.data(), 1000, &got, true, false));
    EXPECT_EQ(got, 1000u);
    ASSERT_TRUE(source.Read(buffer.data(), 1000, &got, true, false));
    EXPECT_EQ(got, 500u);
}

// A stereo 44100 Hz ramp of 2500 frames: the decoder gives its samples back unchanged, so a test
// sees exactly where each buffer starts.
class AudioReaderTest : public ::testing::Test {
protected:
    static constexpr DWORD kBuffer = 1000;
    static constexpr DWORD kFrames = 2500;
    static constexpr int kLoop = 2, kPresetID = 5, kCustomID = 6, kPlay = 9;
    static constexpr int kFillAtEnd = 13;

    void Begin(bool loop, bool fill) {
        std::vector<std::int16_t> samples;
        for (DWORD i = 0; i < kFrames; ++i) {
            samples.push_back(static_cast<std::int16_t>(i + 1));
            samples.push_back(static_cast<std::int16_t>(-static_cast<int>(i) - 1));
        }
        soundtest::WriteBytes(path,
                              WavBuilder().Riff().Format(1, 2, 44100, 16).Data16(samples).Build());
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        ASSERT_EQ(host.SetInt(kLoop, loop ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(kFillAtEnd, fill ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(kPresetID, 4), S_OK);
        ASSERT_EQ(host.SetInt(kCustomID, kBuffer), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, kBuffer, 44100));
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Command(kPlay), S_OK);
    }
    // The ramp value of each sample of the left channel of published buffer k (0: silence).
    std::vector<int> Left(std::size_t k) {
        std::vector<int> values;
        for (float s : ChannelOf(host.scheduler.Published(0).at(k).serialized, kBuffer, 0)) {
            values.push_back(static_cast<int>(std::lround(s * 32768.0f)));
        }
        return values;
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    std::string path = TempPath("ramp_stereo.wav");
    GenericHost host{CLSID_SoundAudioFileReader};
};

TEST_F(AudioReaderTest, WithoutLoopPadsTheLastBufferSignalsTheEndAndStops) {
    Begin(false, false);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    ASSERT_EQ(host.scheduler.Published(0).size(), 5u);
    EXPECT_EQ(Left(0)[0], 1);
    EXPECT_EQ(Left(1)[0], 1001);
    const auto last = Left(2);
    EXPECT_EQ(last[499], 2500);
    EXPECT_EQ(last[500], 0);
    EXPECT_EQ(last[999], 0);
    EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
    EXPECT_EQ(Left(3), std::vector<int>(kBuffer, 0));  // stopped: silence
    const auto right = ChannelOf(host.scheduler.Published(0)[0].serialized, kBuffer, 1);
    EXPECT_EQ(std::lround(right[0] * 32768.0f), -1);
}

TEST_F(AudioReaderTest, LoopWithFillEndsTheBufferInSilenceAndRestarts) {
    Begin(true, true);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    const auto end = Left(2);
    EXPECT_EQ(end[499], 2500);
    EXPECT_EQ(end[500], 0);
    EXPECT_EQ(Left(3)[0], 1);
    EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
}

TEST_F(AudioReaderTest, LoopWithoutFillGoesOnWithTheRestartedFile) {
    Begin(true, false);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    const auto joined = Left(2);
    EXPECT_EQ(joined[499], 2500);
    EXPECT_EQ(joined[500], 1);
    EXPECT_EQ(Left(3)[0], 501);
    EXPECT_EQ(Left(5)[0], 1);  // 5000 frames: the second wrap falls on a buffer start
    EXPECT_EQ(host.scheduler.Published(1).size(), 2u);
}

// While the patch runs a file that decodes takes the running one's place from its beginning; one
// that does not decode, or holds no sound, is refused and the running file plays on.
TEST_F(AudioReaderTest, RunTimeFileChangeTakesAFileThatDecodes) {
    Begin(true, false);
    ASSERT_EQ(host.Execute(), S_OK);
    const std::string noise = TempPath("runtime_noise.ogg");
    soundtest::WriteBytes(noise, Bytes(300, 0x5A));
    EXPECT_EQ(host.SetText(0, noise), E_FAIL);
    const std::string empty = TempPath("runtime_empty.wav");
    soundtest::WriteBytes(empty, WavBuilder().Riff().Format(1, 2, 44100, 16).Data16({}).Build());
    EXPECT_EQ(host.SetText(0, empty), E_FAIL);
    const std::string indent(40, ' ');
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "Sound.Input.AudioFileReader::SetParam -- Failed to open file " + noise + "\n",
                  "Sound.Input.AudioFileReader::SetParam -- File " + empty +
                      " cannot be opened while the patch is running!\n",
                  indent + "The specified file has no data.\n"}));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Left(1)[0], 1001);
    const std::string other = TempPath("runtime_other.wav");
    soundtest::WriteBytes(other, WavBuilder()
                                     .Riff()
                                     .Format(1, 1, 44100, 16)
                                     .Data16(std::vector<std::int16_t>(3000, 77))
                                     .Build());
    ASSERT_EQ(host.SetText(0, other), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Left(2), std::vector<int>(kBuffer, 77));
    EXPECT_EQ(host.GetText(0), path);  // the patch still names its own file
}

TEST(AudioFileReaderBlock, PlaysEachFormatToTheEndWithTheBuffersFfprobeCounts) {
    for (const MediaFile& media : kMediaFiles) {
        SCOPED_TRACE(media.name);
        const std::string path = Made(media);
        if (path.empty()) {
            GTEST_FAIL() << "the oracle did not answer (sox, ffmpeg or ffprobe missing; the test "
                            "command installs it)";
        }
        const long expected = ExpectedFrames(path);
        GenericHost host(CLSID_SoundAudioFileReader);
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        ASSERT_EQ(host.SetInt(1, 0), S_OK);  // not continuous: nothing once stopped
        ASSERT_EQ(host.SetInt(2, 0), S_OK);  // no loop
        ASSERT_EQ(host.Init(), S_OK);
        // The default preset: 25 buffers a second.
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, 1764, 44100));
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Command(9), S_OK);
        for (int i = 0; i < 60; ++i) {
            ASSERT_EQ(host.Execute(), S_OK);
        }
        EXPECT_EQ(static_cast<long>(host.scheduler.Published(0).size()), (expected + 1763) / 1764);
        EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
        // The mono MP3 plays on both channels alike.
        const Bytes first = host.scheduler.Published(0).at(1).serialized;
        if (std::string(media.name) == "sine.mp3") {
            EXPECT_EQ(ChannelOf(first, 1764, 0), ChannelOf(first, 1764, 1));
        }
        host.Stop();
        host.Done();
    }
}

TEST(AudioFileReaderBlock, RefusesFilesThatDoNotDecodeAndPlaysWhatACutFileHolds) {
    const std::string noise = TempPath("noise.mp3");
    Bytes bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>((i * 7919 + 13) % 251);
    }
    soundtest::WriteBytes(noise, bytes);
    const std::string empty = TempPath("empty.wav");
    soundtest::WriteBytes(empty, WavBuilder().Riff().Format(1, 1, 8000, 16).Data16({}).Build());
    for (const std::string& path : {noise, empty, TempPath("missing.ogg")}) {
        SCOPED_TRACE(path);
        GenericHost host(CLSID_SoundAudioFileReader);
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(
            host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
            std::vector<std::string>{"Cannot open audio file, check that filename is correct\n"});
        ASSERT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL)[0].rfind(path + ": ", 0), 0u);
        host.Done();
    }
    const std::string mp3 = Made(kMediaFiles[0]);
    if (mp3.empty()) {
        GTEST_FAIL() << "the oracle did not answer (sox, ffmpeg or ffprobe missing; the test "
                        "command installs it)";
    }
    Bytes whole = soundtest::ReadBytes(mp3);
    const std::string cut = TempPath("cut.mp3");
    soundtest::WriteBytes(cut, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    GenericHost host(CLSID_SoundAudioFileReader);
    host.Connect();
    ASSERT_EQ(host.SetText(0, cut), S_OK);
    ASSERT_EQ(host.SetInt(2, 0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(9), S_OK);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    // About half the file, then the end.
    EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
    host.Stop();
    host.Done();
}

TEST(AudioFileReaderBlock, SyncInTakesAClockAndRenumbersTheTransport) {
    GenericHost host(CLSID_SoundAudioFileReader);
    host.Connect();
    EXPECT_EQ(host.Info()->iNumParams, 14);
    EXPECT_STREQ(host.Info()->pParam[8].pchName, "Stop");
    ASSERT_EQ(host.SetInt(3, 1), S_OK);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "Clock");
    ASSERT_EQ(info->iNumParams, 10);
    const char* labels[] = {"FileName",
                            "Continuous",
                            "Loop",
                            "SyncIn",
                            "Stop",
                            "Play",
                            "Pause",
                            "Rewind on filechange",
                            "Number of channels",
                            "Fill buffer @ EOF"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(info->pParam[i].pchName, labels[i]);
    }
    EXPECT_EQ(host.GetInt(3), 1);
    const std::string path = TempPath("clocked.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(soundtest::Ramp(4000)).Build());
    ASSERT_EQ(host.SetText(0, path), S_OK);
    ASSERT_EQ(host.SetInt(8, 0), S_OK);  // mono
    host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(40000));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, 1764, 44100));
    host.Done();
}

TEST(AudioFileReaderBlock, SupersededReadersKeepTheIndexesOldPatchesStored) {
    struct Case {
        CLSID clsid;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {CLSID_SoundAudioFileReaderOld,
         {"FileName", "Continuous", "Loop", "ActivationMode", "Buffer size", "Read buffer", "Stop",
          "Play", "Pause", "Rewind on filechange", "Number of channels"}},
        {CLSID_SoundAudioFileReaderExternalClock,
         {"FileName", "Continuous", "Loop", "Stop", "Play", "Pause", "Rewind on filechange",
          "Number of channels"}},
    };
    for (const Case& c : cases) {
        GenericHost host(c.clsid);
        host.Connect();
        ZTR_BLOCK_INFO* info = host.Info();
        ASSERT_EQ(info->iNumParams, static_cast<int>(c.labels.size()));
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_STREQ(info->pParam[i].pchName, c.labels[i]) << i;
        }
    }
    // "Read buffer" sits where the custom size would be: the custom preset plays the default
    // custom size.
    const std::string path = TempPath("old_reader.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 2, 44100, 16).Data16(soundtest::Ramp(8000)).Build());
    GenericHost host(CLSID_SoundAudioFileReaderOld);
    host.Connect();
    ASSERT_EQ(host.SetText(0, path), S_OK);
    ASSERT_EQ(host.SetInt(4, 4), S_OK);
    ASSERT_EQ(host.Command(5), S_OK);
    EXPECT_EQ(host.GetInt(4), 4);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, 1764, 44100));
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(7), S_OK);  // Play
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    host.Stop();
    host.Done();
}

// The reader playing the file once, without loop.
void PlayOnce(GenericHost& host, const std::string& path) {
    host.Connect();
    ASSERT_EQ(host.SetText(0, path), S_OK);
    ASSERT_EQ(host.SetInt(2, 0), S_OK);  // no loop
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(9), S_OK);
}

// The samples soundfile (libsndfile) decodes from a file, interleaved.
std::vector<std::int16_t> SoundfileSamples(const std::string& path) {
    const std::string raw = path + ".raw";
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) +
                                " -c 'import soundfile, sys; d, _ = soundfile.read(sys.argv[1], "
                                "dtype=\"int16\", always_2d=True); "
                                "open(sys.argv[2], \"wb\").write(d.tobytes())' '" +
                                path + "' '" + raw + "'";
    if (!soundtest::Run(command)) {
        ADD_FAILURE() << "soundfile did not answer (python3-soundfile is installed by the test "
                         "command): "
                      << command;
        return {};
    }
    const Bytes bytes = soundtest::ReadBytes(raw);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Stereo 44100 Hz files whose length is no multiple of the buffer, in lossless codecs whose last
// packet falls in different places: the reader gives every sample as soundfile reads it, the buffer
// that reaches the end holds the file's last samples padded with silence, and the end is signalled
// with it.
TEST(AudioFileReaderBlock, TheBufferThatReachesTheEndHoldsTheLastSamples) {
    struct Case {
        const char* name;
        long frames;
        const char* make;  // $OUT is the file, $WAV a sox WAV of the same samples
    };
    const Case cases[] = {
        {"end47746.wav", 47746, "cp $WAV $OUT"},
        {"end22050.flac", 22050, "sox $WAV $OUT"},
        {"end5292.wav", 5292, "ffmpeg -v error -y -i $WAV -c:a pcm_s16le $OUT"},
        {"end30001.flac", 30001, "ffmpeg -v error -y -i $WAV -frame_size 1000 $OUT"},
        {"end1000.wav", 1000, "ffmpeg -v error -y -i $WAV -c:a pcm_s16be -f aiff $OUT"},
    };
    constexpr DWORD kBuffer = 1764;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wav = TempPath(std::string("src_") + c.name + ".wav");
        const std::string path = TempPath(c.name);
        const std::string synth = "sox -r 44100 -c 2 -n -b 16 " + wav + " synth " +
                                  std::to_string(c.frames) + "s sine 300 sine 1230 gain -3";
        ASSERT_TRUE(soundtest::Run(synth)) << synth;
        const std::string make = Replace(Replace(c.make, "$WAV", wav), "$OUT", path);
        ASSERT_TRUE(soundtest::Run(make)) << make;
        const std::vector<std::int16_t> expected = SoundfileSamples(path);
        ASSERT_EQ(static_cast<long>(expected.size()), 2 * c.frames);

        GenericHost host(CLSID_SoundAudioFileReader);
        ASSERT_NO_FATAL_FAILURE(PlayOnce(host, path));
        const long buffers = (c.frames + kBuffer - 1) / kBuffer;
        for (long i = 0; i < buffers + 2; ++i) {
            ASSERT_EQ(host.Execute(), S_OK);
        }
        const auto published = host.scheduler.Published(0);
        ASSERT_EQ(static_cast<long>(published.size()), buffers + 2);
        long mismatches = 0;
        long firstMismatch = -1;
        for (long k = 0; k < buffers + 2; ++k) {
            for (DWORD channel = 0; channel < 2; ++channel) {
                const auto played = ChannelOf(published[k].serialized, kBuffer, channel);
                for (DWORD i = 0; i < kBuffer; ++i) {
                    const long frame = k * kBuffer + i;
                    const int want = frame < c.frames
                                         ? expected[static_cast<std::size_t>(2 * frame + channel)]
                                         : 0;
                    if (std::lround(played[i] * 32768.0f) != want && mismatches++ == 0) {
                        firstMismatch = frame;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "first at frame " << firstMismatch;
        // The end is signalled once, with the buffer that reaches it.
        ASSERT_EQ(host.scheduler.Published(1).size(), 1u);
        host.Stop();
        host.Done();
    }
}

// A file shorter than a buffer plays what it holds: 50 samples at 8000 Hz (276 at 44100 Hz), and
// five frames of three channels, which last under a millisecond.
TEST(AudioFileReaderBlock, AFileShorterThanABufferPlaysWhatItHolds) {
    struct Case {
        const char* name;
        int rate, channels, frames;
        long played;  // frames at 44100 Hz
    };
    const Case cases[] = {{"short50.wav", 8000, 1, 50, 276}, {"short5.wav", 44100, 3, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        soundtest::WriteBytes(
            path, WavBuilder()
                      .Riff()
                      .Format(1, static_cast<WORD>(c.channels), static_cast<DWORD>(c.rate), 16)
                      .Data16(std::vector<std::int16_t>(
                          static_cast<std::size_t>(c.frames * c.channels), 12000))
                      .Build());
        GenericHost host(CLSID_SoundAudioFileReader);
        ASSERT_NO_FATAL_FAILURE(PlayOnce(host, path));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(host.Execute(), S_OK);
        }
        const auto published = host.scheduler.Published(0);
        ASSERT_EQ(published.size(), 3u);
        const auto first = ChannelOf(published[0].serialized, 1764, 0);
        long sounding = 0;
        for (float sample : first) {
            sounding += std::fabs(sample) > 0.05f ? 1 : 0;
        }
        // The resampler may round the last frame either way, and its first and last frames ramp.
        EXPECT_NEAR(sounding, c.played, 4);
        EXPECT_EQ(ChannelOf(published[1].serialized, 1764, 0), std::vector<float>(1764, 0.0f));
        EXPECT_EQ(host.scheduler.Published(1).size(), 1u);
        host.Stop();
        host.Done();
    }
}

// A wave file at a frequency that no buffer preset divides is refused with the reason, instead of
// playing buffers of no samples.
TEST(WaveFileReaderBlock, AFrequencyThePresetDoesNotDivideIsRefusedWithTheReason) {
    const std::string path = TempPath("odd_rate.wav");
    soundtest::WriteBytes(path, WavBuilder()
                                    .Riff()
                                    .Format(1, 1, 1234, 16)
                                    .Data16(std::vector<std::int16_t>(358, 9000))
                                    .Build());
    for (const CLSID* clsid :
         {&CLSID_SoundWaveFileReader, &CLSID_SoundWaveFileReaderVariableSpeed}) {
        GenericHost host(*clsid);
        host.Connect();
        ASSERT_EQ(host.SetText(0, path), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"The buffer size preset gives no whole number of "
                                           "samples at 1234 Hz: choose a custom buffer size\n"});
        host.Done();
    }
}

}  // namespace
