// The harmonic-engine blocks on the fake host: the analysing blocks' refusals and FFT sizes, their
// defaults on steady numpy tones (pitch against numpy, energies, resynthesis level), the
// file MORVIKFILEWRITE leaves, the cues of a tone, MorvikAnSynWri's resynthesis, and the players
// (the loop as stored, the controlled playback silent until "Start", stretched).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "harmonic_tone.h"
#include "morvik_clsids.h"
#include "mvk2_file.h"
#include "oracle.h"
#include "sound_analysis_clsids.h"
#include "sound_feed.h"
#include "sound_test_support.h"
#include "temp_folder.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using soundtest::SoundFeed;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kFftSize = 0;    // the analysing blocks
constexpr int kPartials = 2;   // MorvikAnSynWri
constexpr int kAnSynFile = 3;  // MorvikAnSynWri
constexpr int kWriteFile = 2;  // MORVIKFILEWRITE
constexpr int kRate = 0;       // the players
constexpr int kPlayFile = 1;   // the players
constexpr int kStretch = 3;    // MorvikPlayContr
constexpr int kStart = 4;      // MorvikPlayContr

std::string TempFile(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-harmonic-test") / (name + ".mvk2")).string();
}

std::vector<float> Sine(double frequency, int fs, int from, int n, double amplitude) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * (from + i) / fs));
    }
    return x;
}

double Published(gentest::GenericHost& host, int output) {
    const auto publications = host.scheduler.Published(output);
    return publications.empty() ? NAN : ztr::le::LoadF64(publications.back().serialized.data());
}

TEST(MorvikAnalysisBlocks, RefuseStereoAndTransformsSmallerThanTheBuffer) {
    for (REFCLSID clsid : {CLSID_MorvikAnSynWri, CLSID_MorvikFileWrite, CLSID_MorVikCues1}) {
        SoundFeed stereo(clsid);
        stereo.host.Connect();
        stereo.SetInput(0, 2, 512, 44100);
        EXPECT_EQ(stereo.host.Init(), E_FAIL);
        EXPECT_EQ(stereo.host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                  std::vector<std::string>{"Only Mono input is supported \n"});

        SoundFeed small(clsid);
        small.host.Connect();
        small.SetInput(0, 1, 512, 44100);
        ASSERT_EQ(small.host.SetInt(kFftSize, 1), S_OK);  // 256
        EXPECT_EQ(small.host.Init(), E_FAIL);
        EXPECT_EQ(small.host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL).size(), 1u);
        small.host.Done();
    }
}

struct FftCase {
    int item;
    DWORD samples;
    DWORD rate;
    const char* text;
};

TEST(MorvikAnalysisBlocks, ChooseTheirFftSizeAndReportTheHop) {
    // The least FFT holds four hops and three periods of 40 Hz (3307.5 samples at 44100 Hz).
    const FftCase cases[] = {{0, 512, 44100, "FFTSize=4096\n"},  {3, 512, 44100, "FFTSize=1024\n"},
                             {0, 300, 44100, "FFTSize=4096\n"},  {7, 512, 44100, "FFTSize=16384\n"},
                             {0, 2048, 44100, "FFTSize=8192\n"}, {0, 512, 8000, "FFTSize=2048\n"},
                             {0, 256, 22050, "FFTSize=2048\n"}};
    for (const FftCase& c : cases) {
        SoundFeed feed(CLSID_MorVikCues1);
        feed.host.Connect();
        feed.SetInput(0, 1, c.samples, c.rate);
        ASSERT_EQ(feed.host.SetInt(kFftSize, c.item), S_OK);
        ASSERT_EQ(feed.host.Init(), S_OK) << c.item;
        const auto texts = feed.host.manager.Texts(ZTRM_MESSAGE_LEVEL);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], c.text);
        EXPECT_EQ(feed.host.Done(), S_OK);
    }
    SoundFeed feed(CLSID_MorVikCues1);
    feed.host.Connect();
    feed.SetInput(0, 1, 512, 44100);
    ASSERT_EQ(feed.host.Init(), S_OK);
    EXPECT_EQ(feed.host.manager.Texts(ZTRM_MESSAGE_LEVEL)[0], "Hopms=11.609977\n");
    EXPECT_EQ(feed.host.SetInt(kFftSize, 8), E_FAIL);  // no such item
    feed.host.Done();
}

// f0 = 220.5 Hz (a lag of 200 samples at 44100 Hz), ten partials falling as 1/j, made by numpy.
harmonictest::HarmonicTone SteadyTone() {
    harmonictest::HarmonicTone tone{44100, 220.5, {}, {}};
    for (int j = 1; j <= 10; ++j) {
        tone.amplitudes.push_back(0.3 / j);
        tone.phases.push_back(0.7 * j - 2.0);
    }
    return tone;
}

// The analysing blocks with every parameter at its default, on 512-sample buffers of a steady
// tone: the pitch is numpy's within 1 % in every frame whose FFT is full of the tone, no energy
// is ever negative, and the resynthesis has the input's level.
TEST(MorvikAnalysisBlocks, TheirDefaultsFindASteadyTonesPitchAndLevel) {
    constexpr int kHops = 120;
    constexpr int kLeast = 4096;  // the least FFT for 512 samples at 44100 Hz
    const auto tone = SteadyTone();
    const std::vector<float> input = harmonictest::MakeTone(tone, kHops * 512);
    ASSERT_EQ(input.size(), kHops * 512u);
    const auto numpy =
        spltest::AskOracle({{"fundamental", {44100, 40, 1000}, {spltest::Wide(input)}}});
    ASSERT_EQ(numpy.size(), 1u);
    const double f0 = numpy[0][0];
    EXPECT_NEAR(f0, tone.f0, 0.001 * tone.f0);

    SoundFeed cues(CLSID_MorVikCues1);
    cues.host.Connect();
    cues.SetInput(0, 1, 512, 44100);
    ASSERT_EQ(cues.host.Init(), S_OK);
    EXPECT_EQ(cues.host.manager.Texts(ZTRM_MESSAGE_LEVEL)[1], "FFTSize=4096\n");
    SoundFeed ansyn(CLSID_MorvikAnSynWri);
    ansyn.host.Connect();
    ansyn.SetInput(0, 1, 512, 44100);
    ASSERT_EQ(ansyn.host.SetText(kAnSynFile, TempFile("defaults")), S_OK);
    ASSERT_EQ(ansyn.host.Init(), S_OK);
    std::vector<float> out;
    double worst = 0.0;
    for (int i = 0; i < kHops; ++i) {
        const std::vector<float> hop(input.begin() + 512 * i, input.begin() + 512 * (i + 1));
        cues.Fill(0, 0, hop);
        ASSERT_EQ(cues.host.Execute(), S_OK);
        ansyn.Fill(0, 0, hop);
        ASSERT_EQ(ansyn.host.Execute(), S_OK);
        const auto synthesised = ansyn.Published(0);
        out.insert(out.end(), synthesised.begin(), synthesised.end());
        const double harmonic = Published(cues.host, 1);
        const double residual = Published(cues.host, 2);
        EXPECT_GE(harmonic, 0.0) << "frame " << i;
        EXPECT_GE(residual, 0.0) << "frame " << i;
        if (512 * (i + 1) >= kLeast) {
            const double pitch = Published(cues.host, 0);
            EXPECT_NEAR(pitch, f0, 0.01 * f0) << "frame " << i;
            worst = std::max(worst, std::fabs(pitch - f0) / f0);
            EXPECT_LT(residual, 0.1 * harmonic) << "frame " << i;
        }
    }
    std::printf("default analysis: FFT %d, pitch within %.3f %% of numpy's %.4f Hz", kLeast,
                100.0 * worst, f0);
    // The output is the input kLeast samples late; its level over the frames of a full ring.
    const std::size_t from = 2 * kLeast;
    const double level = 20.0 * std::log10(harmonictest::RmsOf(out, from, out.size()) /
                                           harmonictest::RmsOf(input, from, out.size()));
    std::printf(", resynthesis level %+.2f dB\n", level);
    EXPECT_NEAR(level, 0.0, 1.0);
    RecordProperty("default_pitch_error_percent", std::to_string(100.0 * worst));
    RecordProperty("default_resynthesis_level_db", std::to_string(level));
    EXPECT_EQ(cues.host.Done(), S_OK);
    EXPECT_EQ(ansyn.host.Done(), S_OK);
    std::filesystem::remove(TempFile("defaults"));
}

// The least FFT holds the pitch range the engine searches: steady tones from just above its
// lowest pitch to near its highest are found within 1 % with the default size.
TEST(MorvikAnalysisBlocks, TheLeastFftHoldsThePitchRange) {
    for (const double f0 : {41.0, 60.0, 110.0, 440.0, 900.0}) {
        SCOPED_TRACE(testing::Message() << f0 << " Hz");
        harmonictest::HarmonicTone tone = SteadyTone();
        tone.f0 = f0;
        const std::vector<float> input = harmonictest::MakeTone(tone, 24 * 512);
        ASSERT_EQ(input.size(), 24 * 512u);
        SoundFeed cues(CLSID_MorVikCues1);
        cues.host.Connect();
        cues.SetInput(0, 1, 512, 44100);
        ASSERT_EQ(cues.host.Init(), S_OK);
        for (int i = 0; i < 24; ++i) {
            cues.Fill(0, 0,
                      std::vector<float>(input.begin() + 512 * i, input.begin() + 512 * (i + 1)));
            ASSERT_EQ(cues.host.Execute(), S_OK);
            if (512 * (i + 1) >= 4096) {
                EXPECT_NEAR(Published(cues.host, 0), f0, 0.01 * f0) << "frame " << i;
            }
        }
        EXPECT_EQ(cues.host.Done(), S_OK);
    }
}

TEST(MorvikFileWrite, LeavesAFileOfEveryActivation) {
    const std::string path = TempFile("filewrite");
    {
        SoundFeed feed(CLSID_MorvikFileWrite);
        feed.host.Connect();
        feed.SetInput(0, 1, 512, 44100);
        ASSERT_EQ(feed.host.SetText(kWriteFile, path), S_OK);
        ASSERT_EQ(feed.host.SetInt(kFftSize, 4), S_OK);  // 2048: four hops of history
        ASSERT_EQ(feed.host.Init(), S_OK);
        for (int i = 0; i < 100; ++i) {
            feed.Fill(0, 0, Sine(330.0, 44100, 512 * i, 512, 0.5));
            ASSERT_EQ(feed.host.Execute(), S_OK);
        }
        // The cues of a 330 Hz sine: its pitch (the nearest whole lag), both energies.
        EXPECT_NEAR(Published(feed.host, 0), 330.0, 0.005 * 330.0);
        EXPECT_GT(Published(feed.host, 1), 0.0);
        EXPECT_TRUE(std::isfinite(Published(feed.host, 2)));
        // Until Done the file's frame count is 0: the reader refuses it.
        CMvk2Tracks open;
        EXPECT_FALSE(ReadMvk2File(path, &open));
        ASSERT_EQ(feed.host.Done(), S_OK);
    }
    CMvk2Tracks tracks;
    ASSERT_TRUE(ReadMvk2File(path, &tracks));
    EXPECT_EQ(tracks.header.frameCount, 100u);
    EXPECT_EQ(tracks.header.phaseFlag, 1u);
    EXPECT_EQ(tracks.header.numPartials, 80u);
    EXPECT_FLOAT_EQ(tracks.header.hopMs, 11.609977f);
    EXPECT_EQ(std::filesystem::file_size(path), 16u + 100u * 3 * 80 * 4);
    std::filesystem::remove(path);
}

TEST(MorvikAnSynWri, ResynthesisesItsInputAndRefusesAFileItCannotOpen) {
    const std::string path = TempFile("ansyn");
    SoundFeed feed(CLSID_MorvikAnSynWri);
    feed.host.Connect();
    feed.SetInput(0, 1, 512, 44100);
    ASSERT_EQ(feed.host.SetInt(kFftSize, 4), S_OK);  // 2048
    ASSERT_EQ(feed.host.SetInt(kPartials, 10), S_OK);
    ASSERT_EQ(feed.host.SetText(kAnSynFile, path), S_OK);
    ASSERT_EQ(feed.host.Init(), S_OK);
    std::vector<float> out;
    for (int i = 0; i < 24; ++i) {
        feed.Fill(0, 0, Sine(441.0, 44100, 512 * i, 512, 0.5));
        ASSERT_EQ(feed.host.Execute(), S_OK);
        const auto hop = feed.Published(0);
        out.insert(out.end(), hop.begin(), hop.end());
    }
    ASSERT_EQ(out.size(), 24u * 512);
    // The sine comes back 2048 samples late, at its level.
    double error = 0.0;
    double power = 0.0;
    const auto late = Sine(441.0, 44100, -2048, static_cast<int>(out.size()), 0.5);
    for (std::size_t i = 4 * 2048; i < out.size(); ++i) {
        error += (out[i] - late[i]) * (out[i] - late[i]);
        power += late[i] * late[i];
    }
    // The kernel painted from -3 to +1.34 bins about each partial leaves out the top of the
    // window's main lobe: about 20 dB is what the model gives back.
    EXPECT_GT(10.0 * std::log10(power / error), 18.0);
    ASSERT_EQ(feed.host.Done(), S_OK);
    CMvk2Tracks tracks;
    ASSERT_TRUE(ReadMvk2File(path, &tracks));
    EXPECT_EQ(tracks.header.numPartials, 10u);
    std::filesystem::remove(path);

    SoundFeed refused(CLSID_MorvikAnSynWri);
    refused.host.Connect();
    refused.SetInput(0, 1, 512, 44100);
    ASSERT_EQ(refused.host.SetText(kAnSynFile, "/nonexistent-folder/x.mvk2"), S_OK);
    EXPECT_EQ(refused.host.Init(), E_FAIL);
    // The file and the system's reason are named.
    EXPECT_EQ(refused.host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Error while opening output mvk2 file: cannot open "
                                       "\"/nonexistent-folder/x.mvk2\": No such file or "
                                       "directory\n"});
    EXPECT_EQ(refused.host.SetInt(kPartials, 101), E_FAIL);
}

// An analysis file of `frames` frames of a 220.5 Hz tone, 512-sample hops at 44100 Hz.
std::string ToneFile(const std::string& name, int frames) {
    const std::string path = TempFile(name);
    SoundFeed feed(CLSID_MorvikFileWrite);
    feed.host.Connect();
    feed.SetInput(0, 1, 512, 44100);
    EXPECT_EQ(feed.host.SetText(kWriteFile, path), S_OK);
    EXPECT_EQ(feed.host.Init(), S_OK);
    for (int i = 0; i < frames; ++i) {
        feed.Fill(0, 0, Sine(220.5, 44100, 512 * i, 512, 0.5));
        EXPECT_EQ(feed.host.Execute(), S_OK);
    }
    EXPECT_EQ(feed.host.Done(), S_OK);
    return path;
}

bool Silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0.0f; });
}

TEST(MorvikPlayers, LoopAsStoredOrPlayOncePerStartStretched) {
    const std::string path = ToneFile("players", 20);
    gentest::GenericHost play(CLSID_MorvikPlay);
    play.Connect();
    ASSERT_EQ(play.SetInt(kRate, 22050), S_OK);
    ASSERT_EQ(play.SetText(kPlayFile, path), S_OK);
    ASSERT_EQ(play.Init(), S_OK);
    EXPECT_EQ(play.manager.Texts(ZTRM_MESSAGE_LEVEL),
              (std::vector<std::string>{"Hopms=11.609977\n", "FFTSize=1024\n"}));
    const gentest::Bytes format = play.scheduler.OutputInitData(0);
    ASSERT_EQ(format.size(), 12u);
    EXPECT_EQ(ztr::le::LoadU32(format.data()), 1u);
    EXPECT_EQ(ztr::le::LoadU32(format.data() + 4), 256u);
    EXPECT_EQ(ztr::le::LoadU32(format.data() + 8), 22050u);
    ASSERT_EQ(play.Start(), S_OK);
    int sounding = 0;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(play.Execute(), S_OK);
        const gentest::Bytes last = play.scheduler.Published(0).back().serialized;
        sounding += Silent(soundtest::ChannelOf(last, 256, 0)) ? 0 : 1;
    }
    EXPECT_GT(sounding, 55);  // it loops: only the empty ring's first hop is silent
    play.Done();

    gentest::GenericHost controlled(CLSID_MorvikPlayContr);
    controlled.Connect();
    ASSERT_EQ(controlled.SetInt(kRate, 44100), S_OK);
    ASSERT_EQ(controlled.SetText(kPlayFile, path), S_OK);
    ASSERT_EQ(controlled.SetDouble(kStretch, 0.5), S_OK);
    ASSERT_EQ(controlled.Init(), S_OK);
    ASSERT_EQ(controlled.Start(), S_OK);
    const auto hopOf = [&] {
        EXPECT_EQ(controlled.Execute(), S_OK);
        return soundtest::ChannelOf(controlled.scheduler.Published(0).back().serialized, 512, 0);
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Silent(hopOf())) << "before Start, hop " << i;
    }
    ASSERT_EQ(controlled.Command(kStart), S_OK);
    // 19 pairs of frames at half a frame per hop, then silence.
    int hops = 0;
    for (int i = 0; i < 60; ++i) {
        if (!Silent(hopOf())) {
            hops = i + 1;
        }
    }
    EXPECT_EQ(hops, 38);
    controlled.Done();
    std::filesystem::remove(path);

    gentest::GenericHost missing(CLSID_MorvikPlay);
    missing.Connect();
    ASSERT_EQ(missing.SetText(kPlayFile, TempFile("no_such_file")), S_OK);
    EXPECT_EQ(missing.Init(), E_FAIL);
    EXPECT_EQ(missing.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Error while opening input mvk2 file"});
}

// The library's build of PitchEst_Corr, under the sound-analysis library's class id: the same
// block (44100 over the nearest whole lag).
TEST(MorvikToolsPitchEstCorr, EstimatesThePitchAsTheSoundAnalysisBlockDoes) {
    SoundFeed feed(CLSID_SoundAnalysisPitchEstCorr);
    feed.host.Connect();
    feed.SetInput(0, 1, 2048, 44100);
    ASSERT_EQ(feed.host.Init(), S_OK);
    ASSERT_EQ(feed.host.Check(), S_OK);
    feed.Fill(0, 0, Sine(441.0, 44100, 0, 2048, 0.5));
    ASSERT_EQ(feed.host.Execute(), S_OK);
    EXPECT_NEAR(Published(feed.host, 0), 441.0, 1e-3);
}

}  // namespace
