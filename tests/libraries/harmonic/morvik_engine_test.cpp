// The harmonic engine: its FFT autocorrelation against the direct sum and numpy, its kernel
// against numpy, a numpy harmonic tone analysed (pitch and the first ten partials) and
// resynthesised (by the analysis itself, from its file as stored, and with pitch shift and time
// stretch), silence, the peak pick's edge cases, the hop in samples, and the controlled
// playback's envelope reading at both ends of the pitch range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "fft_autocorrelation.h"
#include "harmonic_tone.h"
#include "morvik_engine.h"
#include "oracle.h"
#include "spl/statistics.h"
#include "temp_folder.h"

namespace {

using harmonictest::HarmonicTone;

constexpr int kRate = 44100;
constexpr int kHop = 512;
constexpr int kFft = 2048;
constexpr float kHopMs = static_cast<float>(kHop) / static_cast<float>(kRate) * 1000.0f;

std::string TempFile(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-harmonic-test") / (name + ".mvk2")).string();
}

// f0 = 220.5 Hz is a lag of exactly 200 samples at 44100 Hz; ten partials falling as 1/j.
HarmonicTone TestTone() {
    HarmonicTone tone{kRate, 220.5, {}, {}};
    for (int j = 1; j <= 10; ++j) {
        tone.amplitudes.push_back(0.3 / j);
        tone.phases.push_back(0.7 * j - 2.0);
    }
    return tone;
}

int BestLag(const std::vector<float>& r) {
    int best = static_cast<int>(r.size());
    float value = 0.0f;
    for (std::size_t k = 1; k + 1 < r.size(); ++k) {
        if (r[k] > r[k - 1] && r[k] > r[k + 1] && r[k] > value) {
            value = r[k];
            best = static_cast<int>(k);
        }
    }
    return best;
}

TEST(FftAutoCorrelation, EqualsTheDirectSumAndNumpy) {
    const HarmonicTone tone = TestTone();
    std::vector<float> harmonic = harmonictest::MakeTone(tone, kFft);
    ASSERT_EQ(harmonic.size(), static_cast<std::size_t>(kFft));
    struct Case {
        const char* name;
        std::vector<float> x;
    };
    std::vector<Case> cases;
    for (int n : {4, 256, 2048}) {
        const auto noise = spltest::TestSignal(n, static_cast<unsigned>(n));
        cases.push_back({"test signal", {noise.begin(), noise.end()}});
    }
    cases.push_back({"harmonic tone", harmonic});
    std::vector<float> impulse(512, 0.0f);
    impulse[37] = 1.0f;
    cases.push_back({"impulse", impulse});
    cases.push_back({"silence", std::vector<float>(1024, 0.0f)});
    std::vector<spltest::Request> requests;
    for (const Case& c : cases) {
        requests.push_back({"autocorr", {}, {spltest::Wide(c.x)}});
    }
    const auto numpy = spltest::AskOracle(requests);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<float>& x = cases[i].x;
        const int n = static_cast<int>(x.size());
        SCOPED_TRACE(testing::Message() << cases[i].name << ", " << n << " samples");
        std::vector<float> direct(x.size());
        nspsAutoCorr(x.data(), n, direct.data(), n, NSP_Normal);
        CFftAutoCorrelation fft;
        ASSERT_TRUE(fft.Init(n));
        std::vector<float> fast(x.size(), -1.0f);
        ASSERT_TRUE(fft.Compute(x.data(), fast.data()));
        ASSERT_EQ(numpy[i].size(), x.size());
        const double scale = std::max(1.0, std::fabs(double(direct[0])));
        for (int k = 0; k < n; ++k) {
            ASSERT_NEAR(fast[k], direct[k], 1e-6 * scale) << "lag " << k;
            ASSERT_NEAR(fast[k], numpy[i][k], 1e-6 * scale) << "lag " << k;
        }
        EXPECT_EQ(BestLag(fast), BestLag(direct));
    }
    CFftAutoCorrelation refused;
    for (int n : {0, 1, 3, 1000}) {
        EXPECT_FALSE(refused.Init(n)) << n;
    }
}

TEST(MorvikKernel, IsTheBlackmanMainLobeNumpyGives) {
    const auto answers = spltest::AskOracle({{"kernel", {}, {}}});
    ASSERT_EQ(answers.size(), 1u);
    const auto& kernel = MorvikKernel();
    ASSERT_EQ(answers[0].size(), kernel.size());
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        EXPECT_NEAR(kernel[i], answers[0][i], 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(kernel[96], 0.42);
}

// A tone analysed hop by hop; the engine's output and partials of the frames kept.
struct Analysis {
    explicit Analysis(const std::vector<float>& input, const std::string& file = {}) {
        EXPECT_TRUE(engine.InitAnalysis(kRate, kHopMs, kFft, 50));
        if (!file.empty()) {
            EXPECT_EQ(engine.OpenOutputFile(file), 0);
        }
        output.assign(input.size(), -1.0f);
        for (std::size_t at = 0; at + kHop <= input.size(); at += kHop) {
            float pitch = 0.0f;
            float harmonic = 0.0f;
            float residual = 0.0f;
            engine.AnalyzeFrame(input.data() + at, output.data() + at, &pitch, &harmonic,
                                &residual);
            pitches.push_back(pitch);
            harmonicEnergy.push_back(harmonic);
            residualEnergy.push_back(residual);
            amplitudes.push_back(engine.Amplitudes());
            frequencies.push_back(engine.Frequencies());
        }
        EXPECT_TRUE(engine.CloseFile());
    }
    CMorvikEngine engine;
    std::vector<float> output;
    std::vector<float> pitches, harmonicEnergy, residualEnergy;
    std::vector<std::vector<float>> amplitudes, frequencies;
};

TEST(MorvikAnalysis, FindsThePitchAndTheFirstTenPartialsOfAHarmonicTone) {
    const HarmonicTone tone = TestTone();
    const std::vector<float> input = harmonictest::MakeTone(tone, 40 * kHop);
    ASSERT_FALSE(input.empty());
    const auto sums = spltest::AskOracle({{"blackman_sum", {double(kFft)}, {}}});
    ASSERT_EQ(sums.size(), 1u);
    Analysis analysis(input);
    EXPECT_NEAR(analysis.engine.WindowSum(), sums[0][0], 1e-3 * sums[0][0]);
    // A full history from the fourth hop on.
    for (std::size_t frame = 4; frame < analysis.pitches.size(); ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_NEAR(analysis.pitches[frame], tone.f0, 0.005 * tone.f0);
        for (int j = 1; j <= 10; ++j) {
            const double expected =
                tone.amplitudes[j - 1] * CMorvikEngine::kAnalysisScale * sums[0][0];
            const double found = analysis.amplitudes[frame][static_cast<std::size_t>(j - 1)];
            EXPECT_NEAR(20.0 * std::log10(found / expected), 0.0, 1.0) << "partial " << j;
            EXPECT_NEAR(analysis.frequencies[frame][static_cast<std::size_t>(j - 1)], j * tone.f0,
                        0.005 * j * tone.f0)
                << "partial " << j;
        }
        EXPECT_GT(analysis.harmonicEnergy[frame], 0.0f);
    }
}

TEST(MorvikAnalysis, ResynthesisesTheToneFromItsPartials) {
    const HarmonicTone tone = TestTone();
    const int frames = 60;
    const std::vector<float> input = harmonictest::MakeTone(tone, frames * kHop);
    ASSERT_FALSE(input.empty());
    const std::string file = TempFile("resynthesis");
    Analysis analysis(input, file);
    // The first hop comes out of an empty ring; the output is the input kFft samples late.
    EXPECT_TRUE(std::all_of(analysis.output.begin(), analysis.output.begin() + kHop,
                            [](float v) { return v == 0.0f; }));
    std::vector<float> delayed(input.size(), 0.0f);
    std::copy(input.begin(), input.end() - kFft, delayed.begin() + kFft);
    const std::size_t from = 3 * kFft;
    const std::size_t to = input.size();
    const double analysisSnr = harmonictest::SnrDb(delayed, analysis.output, from, to);
    std::printf("resynthesis SNR: analysis %.1f dB", analysisSnr);
    // The kernel is painted from -3 to +1.34 bins about each partial only, so the top of the
    // window's main lobe is left out of every partial: some 20 to 30 dB.
    EXPECT_GT(analysisSnr, 20.0);

    // The file as stored, played from its first frame: the same partials and phases.
    CMorvikEngine player;
    ASSERT_EQ(player.OpenInputFile(file, kRate), 0);
    ASSERT_EQ(player.GetFrameCount(), frames);
    ASSERT_EQ(player.GetHopSamples(), kHop);
    std::vector<float> stored(input.size(), 0.0f);
    for (int f = 0; f < frames; ++f) {
        player.SynthesizeFrame(stored.data() + static_cast<std::size_t>(f) * kHop);
    }
    const double storedSnr = harmonictest::SnrDb(analysis.output, stored, 0, to);
    std::printf(", file as stored %.1f dB against the analysis", storedSnr);

    // Pitch 1 and stretch 1: each frame's partials as analysed, their phases integrated from the
    // frequencies, so the level and the spectrum are the input's but not its waveform.
    CMorvikEngine controlled;
    ASSERT_EQ(controlled.OpenInputFile(file, kRate), 0);
    CMvk2Tracks tracks;
    ASSERT_TRUE(ReadMvk2File(file, &tracks));
    std::vector<float> played(input.size(), 0.0f);
    for (int f = 0; f + 1 < frames; ++f) {
        controlled.SynthesizeFrameModified(played.data() + static_cast<std::size_t>(f) * kHop, 1.0,
                                           1.0);
        const auto n = controlled.GetNumPartials();
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(controlled.Amplitudes()[i], tracks.Amplitudes(f)[i]) << f << " " << i;
            ASSERT_EQ(controlled.Frequencies()[i], tracks.Frequencies(f)[i]) << f << " " << i;
        }
    }
    const double level = 20.0 * std::log10(harmonictest::RmsOf(played, from, to - 2 * kHop) /
                                           harmonictest::RmsOf(input, from, to - 2 * kHop));
    std::printf(", controlled playback level %+.2f dB\n", level);
    EXPECT_GT(storedSnr, 60.0);
    EXPECT_NEAR(level, 0.0, 1.0);
    RecordProperty("analysis_snr_db", std::to_string(analysisSnr));
    std::filesystem::remove(file);
}

// Frames of the controlled playback that sound, from a start command to silence.
int SoundingHops(CMorvikEngine& engine, double stretch, double pitch) {
    engine.ResetPosition();
    std::vector<float> out(static_cast<std::size_t>(engine.GetHopSamples()));
    int hops = 0;
    while (engine.GetPosition() < static_cast<float>(engine.GetFrameCount() - 1) && hops < 100000) {
        engine.SynthesizeFrameModified(out.data(), stretch, pitch);
        ++hops;
    }
    return hops;
}

CMvk2Tracks Tracks(std::uint32_t frames, std::uint32_t partials, float f0, float amplitude) {
    CMvk2Tracks tracks;
    tracks.header = {frames, 1, partials, kHopMs};
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (std::uint32_t j = 1; j <= partials; ++j) {
            tracks.frequencies.push_back(f0 * static_cast<float>(j));
            tracks.amplitudes.push_back(amplitude / static_cast<float>(j));
            tracks.phases.push_back(0.0f);
        }
    }
    return tracks;
}

TEST(MorvikControlledPlayback, StretchSetsTheLengthAndPitchTheFrequencies) {
    CMorvikEngine engine;
    ASSERT_EQ(engine.OpenTracks(Tracks(41, 20, 200.0f, 1e6f), kRate), 0);
    EXPECT_EQ(SoundingHops(engine, 1.0, 1.0), 40);
    EXPECT_EQ(SoundingHops(engine, 0.5, 1.0), 80);
    EXPECT_EQ(SoundingHops(engine, 2.0, 1.0), 20);
    // Past the last pair of frames the output is 0 and the position stays.
    std::vector<float> out(kHop, 1.0f);
    engine.SynthesizeFrameModified(out.data(), 1.0, 1.0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    engine.ResetPosition();
    engine.SynthesizeFrameModified(out.data(), 1.0, 2.0);
    EXPECT_FLOAT_EQ(engine.Frequencies()[0], 400.0f);
    EXPECT_FLOAT_EQ(engine.Frequencies()[19], 8000.0f);
    // 400 Hz on the 1/j envelope between partials 2 (at 400 Hz) and 3.
    EXPECT_FLOAT_EQ(engine.Amplitudes()[0], 1e6f / 2.0f);
}

// Envelopes that fall and rise again, or hold equal frequencies, at both ends of the pitch range:
// every search for a neighbouring partial stays inside the partials, and the sound is finite.
TEST(MorvikControlledPlayback, ReadsTheEnvelopeInsideThePartials) {
    CMvk2Tracks tracks = Tracks(4, 8, 300.0f, 1e6f);
    const float odd[8] = {300.0f, 900.0f, 600.0f, 600.0f, 2400.0f, 1500.0f, 1500.0f, 20000.0f};
    for (std::size_t f = 0; f < 4; ++f) {
        std::copy(odd, odd + 8, tracks.frequencies.begin() + static_cast<std::ptrdiff_t>(8 * f));
    }
    for (double pitch : {0.3, 0.99, 1.0, 1.5, 4.0}) {
        SCOPED_TRACE(pitch);
        CMorvikEngine engine;
        ASSERT_EQ(engine.OpenTracks(tracks, kRate), 0);
        std::vector<float> out(kHop);
        for (int hop = 0; hop < 3; ++hop) {
            engine.SynthesizeFrameModified(out.data(), 1.0, pitch);
            EXPECT_TRUE(
                std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
            for (float a : engine.Amplitudes()) {
                EXPECT_TRUE(std::isfinite(a));
            }
        }
    }
}

TEST(MorvikPlayback, AFileOfOneFrameLoopsAsStoredAndIsSilentUnderControl) {
    CMorvikEngine looped;
    ASSERT_EQ(looped.OpenTracks(Tracks(1, 5, 440.0f, 1e7f), kRate), 0);
    const int size = looped.GetFftSize();
    std::vector<std::vector<float>> hops;
    for (int i = 0; i < 2 * size / kHop + 2; ++i) {
        hops.emplace_back(kHop);
        looped.SynthesizeFrame(hops.back().data());
        EXPECT_EQ(looped.GetPosition(), 0.0f);
    }
    // Once the ring is full every hop adds the same frame: the output repeats hop after hop.
    const auto& last = hops.back();
    const auto& before = hops[hops.size() - 2];
    for (int i = 0; i < kHop; ++i) {
        ASSERT_NEAR(last[i], before[i], 1e-4f) << i;
    }
    EXPECT_GT(harmonictest::RmsOf(last, 0, kHop), 0.01);
    CMorvikEngine controlled;
    ASSERT_EQ(controlled.OpenTracks(Tracks(1, 5, 440.0f, 1e7f), kRate), 0);
    EXPECT_EQ(SoundingHops(controlled, 1.0, 1.0), 0);
}

TEST(MorvikAnalysis, SilenceIsUnvoicedAndSilent) {
    CMorvikEngine engine;
    ASSERT_TRUE(engine.InitAnalysis(22050, 1024.0f / 22050.0f * 1000.0f, 1024, 10));
    const std::vector<float> silence(1024, 0.0f);
    std::vector<float> out(1024, 1.0f);
    for (int frame = 0; frame < 3; ++frame) {
        float pitch = 0.0f;
        float harmonic = -1.0f;
        float residual = -1.0f;
        engine.AnalyzeFrame(silence.data(), out.data(), &pitch, &harmonic, &residual);
        EXPECT_EQ(pitch, 1.0f);
        EXPECT_EQ(harmonic, 0.0f);
        EXPECT_EQ(residual, 0.0f);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(engine.Frequencies()[j], 1.0f);
            EXPECT_EQ(engine.Amplitudes()[j], 0.0f);
            EXPECT_EQ(engine.Phases()[j], 0.0f);
        }
    }
}

TEST(MorvikPartials, HarmonicsPastTheSpectrumAndPeaksBesideZeroBins) {
    CMorvikEngine engine;
    ASSERT_TRUE(engine.InitAnalysis(kRate, kHopMs, kFft, 50));
    const int bins = kFft / 2 + 1;
    // A peak on every fourth bin: every harmonic window finds one, but from partial 25 on the
    // window of 900 Hz harmonics reaches past the last bin (partial 24's ends on bin 1024).
    std::vector<SCplx> spectrum(static_cast<std::size_t>(bins), SCplx{1.0f, 0.0f});
    for (int k = 2; k < bins; k += 4) {
        spectrum[static_cast<std::size_t>(k)] = SCplx{50.0f, 0.0f};
    }
    engine.FindPartials(spectrum.data(), 900.0f);
    for (int j = 1; j <= 50; ++j) {
        SCOPED_TRACE(j);
        if (j < 25) {
            EXPECT_GT(engine.Amplitudes()[j - 1], 0.0f);
        } else {
            EXPECT_EQ(engine.Frequencies()[j - 1], j * 900.0f);
            EXPECT_EQ(engine.Amplitudes()[j - 1], 0.0f);
            EXPECT_EQ(engine.Phases()[j - 1], 0.0f);
        }
    }
    // One bin alone in a zero spectrum: its neighbours' levels are minus infinity, so the bin
    // itself is the partial (no parabola: no not-a-number).
    std::vector<SCplx> lone(static_cast<std::size_t>(bins), SCplx{0.0f, 0.0f});
    lone[100] = SCplx{0.0f, 1000.0f};
    engine.FindPartials(lone.data(), 100.0f * kRate / kFft);
    EXPECT_FLOAT_EQ(engine.Frequencies()[0], 100.0f * kRate / kFft);
    EXPECT_FLOAT_EQ(engine.Amplitudes()[0], 2000.0f);
    EXPECT_FLOAT_EQ(engine.Phases()[0], static_cast<float>(M_PI / 2));
}

TEST(MorvikPartials, PaintingSkipsTheNyquistAndWrapsTheBinsBelowZero) {
    CMorvikEngine engine;
    ASSERT_TRUE(engine.InitAnalysis(kRate, kHopMs, kFft, 3));
    const int bins = kFft / 2 + 1;
    std::vector<SCplx> spectrum(static_cast<std::size_t>(bins), SCplx{0.0f, 0.0f});
    const float high[3] = {22050.0f, 30000.0f, -5.0f};
    const float amplitude[3] = {1.0f, 1.0f, 1.0f};
    const float phase[3] = {0.0f, 0.0f, 0.0f};
    engine.AddPartialsToSpectrum(high, amplitude, phase, spectrum.data());
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(),
                            [](const SCplx& v) { return v.re == 0.0f && v.im == 0.0f; }));
    // 0 Hz: the kernel from -3 bins: bins -3 .. 1, the negative ones wrapped to the top.
    const float dc[3] = {0.0f, 22050.0f, 22050.0f};
    engine.AddPartialsToSpectrum(dc, amplitude, phase, spectrum.data());
    const auto& w = MorvikKernel();
    const double scale = 0.5 / 0.42;
    for (int r = -3; r <= 1; ++r) {
        const SCplx& bin = spectrum[static_cast<std::size_t>((r + bins) % bins)];
        EXPECT_NEAR(bin.re, w[static_cast<std::size_t>(32 * (r + 3))] * scale, 1e-6) << r;
    }
    EXPECT_NEAR(spectrum[0].re, 0.5, 1e-6);
}

struct HopCase {
    int fs;
    int samples;
};

// The hop in milliseconds of a buffer, as a float, gives the buffer back in samples.
TEST(MorvikSetUp, TheHopInSamplesIsTheBuffer) {
    const HopCase cases[] = {{44100, 512},  {44100, 441},  {48000, 480}, {22050, 256},
                             {96000, 1000}, {44100, 4096}, {11025, 300}, {8000, 160}};
    for (const HopCase& c : cases) {
        const float hopMs = static_cast<float>(c.samples) / static_cast<float>(c.fs) * 1000.0f;
        CMorvikEngine engine;
        ASSERT_TRUE(engine.InitAnalysis(c.fs, hopMs, 8192, 4)) << c.fs << " " << c.samples;
        EXPECT_EQ(engine.GetHopSamples(), c.samples) << c.fs;
    }
    CMorvikEngine refused;
    EXPECT_FALSE(refused.InitAnalysis(44100, kHopMs, 256, 4));   // the hop beyond the history
    EXPECT_FALSE(refused.InitAnalysis(44100, kHopMs, 1000, 4));  // not a power of two
    EXPECT_FALSE(refused.InitAnalysis(44100, 0.001f, 2048, 4));  // less than a sample
    EXPECT_FALSE(refused.InitAnalysis(44100, kHopMs, 2048, 0));
}

}  // namespace
