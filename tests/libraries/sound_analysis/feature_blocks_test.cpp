// fft2Centroid, fft2En and PitchEst_Corr against numpy: the centroid and level of known tones'
// spectra, the pitch of periodic signals, silence, and the channel brought into range.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "oracle.h"
#include "sound_analysis_clsids.h"
#include "sound_pins.h"
#include "spectra.h"

namespace {

using gentest::GenericHost;
using satest::Spectrum;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kChannel = 0;
constexpr int kThreshold = 1;  // fft2Centroid "Energy Threshold"
constexpr int kFilter = 1;     // PitchEst_Corr "Filter"
constexpr DWORD kRate = 44100;
constexpr int kPoints = 2048;

// The scalar a feature block published last.
double Published(GenericHost& host) {
    const auto publications = host.scheduler.Published(0);
    EXPECT_FALSE(publications.empty());
    return publications.empty() ? NAN : ztr::le::LoadF64(publications.back().serialized.data());
}

std::vector<double> Wide(const std::vector<float>& samples) {
    return {samples.begin(), samples.end()};
}

// A feature block on a 2-channel FFT buffer, initialised and checked.
struct FeatureRun {
    FeatureRun(REFCLSID clsid, int channel) : host(clsid) {
        host.Connect();
        buffer = satest::AsFftBuffer(host.scheduler.SetInput(
            0, CLSID_DT1DFftBuffer, satest::FftInitData(2, kRate, 1764, kPoints, 1764)));
        EXPECT_EQ(host.SetInt(kChannel, channel), S_OK);
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
    }
    double Run(const Spectrum& left, const Spectrum& right) {
        satest::WriteBins(buffer, 0, left);
        satest::WriteBins(buffer, 1, right);
        EXPECT_EQ(host.Execute(), S_OK);
        return Published(host);
    }
    GenericHost host;
    IDT1DFftBuffer* buffer = nullptr;
};

struct ToneCase {
    double frequency;
    double amplitude;
    bool window;
    double threshold;  // dB
};

// Spectra of tones (Blackman-windowed or not) and of a two-tone mix: the centroid and level the
// numpy definitions give, on the chosen channel.
TEST(SpectralFeatures, CentroidAndEnergyOfKnownTones) {
    const ToneCase cases[] = {{440.0, 0.5, true, -60.0},
                              {3000.0, 0.1, false, -60.0},
                              {1000.0, 1e-5, true, -60.0},
                              {1000.0, 1e-5, true, -20.0}};
    std::vector<spltest::Request> requests;
    std::vector<std::vector<double>> windows;
    for (const ToneCase& c : cases) {
        windows.push_back(Wide(satest::Tone(c.frequency, kRate, 0, kPoints, c.amplitude)));
        requests.push_back({"spectrum", {c.window ? 1.0 : 0.0}, {windows.back()}});
        requests.push_back(
            {"centroid", {double(kRate), c.threshold, c.window ? 1.0 : 0.0}, {windows.back()}});
        requests.push_back({"energy", {c.window ? 1.0 : 0.0}, {windows.back()}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].frequency << " Hz at " << cases[i].amplitude);
        const Spectrum spectrum = satest::FromPairs(answers[3 * i]);
        ASSERT_EQ(spectrum.size(), static_cast<std::size_t>(kPoints));
        const Spectrum silence(kPoints);
        FeatureRun centroid(CLSID_SoundAnalysisFft2Centroid, 1);
        ASSERT_EQ(centroid.host.SetDouble(kThreshold, cases[i].threshold), S_OK);
        const double expected = answers[3 * i + 1][0];
        EXPECT_NEAR(centroid.Run(silence, spectrum), expected, 1e-4 * std::max(1.0, expected));
        FeatureRun energy(CLSID_SoundAnalysisFft2En, 1);
        EXPECT_NEAR(energy.Run(silence, spectrum), answers[3 * i + 2][0], 1e-4);
    }
    // The quiet tone's level (about -24 dB) is above -60 dB but below -20 dB: no centroid there.
    EXPECT_GT(answers[7][0], 900.0);
    EXPECT_EQ(answers[10][0], 0.0);
}

// Without a window, a tone on bin k0 has its centroid at k0 fs / N.
TEST(SpectralFeatures, CentroidOfAToneOnABin) {
    Spectrum bins(kPoints);
    bins[100] = {512.0, 0.0};
    bins[kPoints - 100] = {512.0, 0.0};
    FeatureRun centroid(CLSID_SoundAnalysisFft2Centroid, 0);
    EXPECT_NEAR(centroid.Run(bins, Spectrum(kPoints)), 100.0 * kRate / kPoints, 1e-3);
}

// Silence: centroid 0 (its level is minus infinity) and energy 0.
TEST(SpectralFeatures, SilenceGivesZero) {
    FeatureRun centroid(CLSID_SoundAnalysisFft2Centroid, 0);
    ASSERT_EQ(centroid.host.SetDouble(kThreshold, -1000.0), S_OK);
    EXPECT_EQ(centroid.Run(Spectrum(kPoints), Spectrum(kPoints)), 0.0);
    FeatureRun energy(CLSID_SoundAnalysisFft2En, 0);
    EXPECT_EQ(energy.Run(Spectrum(kPoints), Spectrum(kPoints)), 0.0);
}

// Channel 3 of two: the warning, the parameter set to 1 (the host told), the bound shown, and the
// spectrum of channel 1 measured; Done takes the bound away.
TEST(SpectralFeatures, ChannelIsBroughtIntoRange) {
    for (REFCLSID clsid : {CLSID_SoundAnalysisFft2Centroid, CLSID_SoundAnalysisFft2En}) {
        FeatureRun run(clsid, 3);
        EXPECT_EQ(run.host.manager.Texts(ZTRM_WARNING_LEVEL),
                  std::vector<std::string>{"Cfft2En::Check -- Channel index was out of range!\n"});
        EXPECT_EQ(run.host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
        EXPECT_EQ(run.host.GetInt(kChannel), 1);
        const ZTR_PARAM_INFO& channel = run.host.Info()->pParam[kChannel];
        EXPECT_NE(channel.dwFlags & ZTRP_HASMAX_FLAG, 0u);
        EXPECT_EQ(channel.dMax, 1.0);
        Spectrum bins(kPoints);
        bins[10] = {float(kPoints), 0.0f};
        EXPECT_NE(run.Run(Spectrum(kPoints), bins), 0.0);
        run.host.Done();
        EXPECT_EQ(run.host.Info()->pParam[kChannel].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    }
}

// A pitch block on one buffer of n samples at 44100 Hz.
struct PitchRun {
    PitchRun(DWORD channels, DWORD samples, int channel = 0)
        : host(CLSID_SoundAnalysisPitchEstCorr) {
        host.Connect();
        soundtest::FeedSound(host.scheduler, 0,
                             soundtest::Channels(channels, soundtest::Samples(samples)), kRate);
        EXPECT_EQ(host.SetInt(kChannel, channel), S_OK);
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
    }
    double Run(const soundtest::Channels& channels) {
        soundtest::Refill(host.scheduler, 0, channels);
        EXPECT_EQ(host.Execute(), S_OK);
        return Published(host);
    }
    GenericHost host;
};

// A 220 Hz tone rich in harmonics, and noisier signals: the strongest autocorrelation peak in the
// 40 to 600 Hz range as numpy finds it, and 220 Hz within 1 Hz.
TEST(PitchEstimate, FindsTheFundamental) {
    constexpr int kSamples = 1764;
    std::vector<float> rich(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = 2 * std::numbers::pi * 220.0 * i / kRate;
        rich[static_cast<std::size_t>(i)] = static_cast<float>(
            0.5 * std::sin(t) + 0.3 * std::sin(2 * t + 0.4) + 0.2 * std::sin(3 * t));
    }
    const auto noisy = spltest::TestSignal(kSamples, 5);
    const std::vector<std::vector<float>> signals{
        rich, satest::Tone(150.0, kRate, 0, kSamples), {noisy.begin(), noisy.end()}};
    std::vector<spltest::Request> requests;
    for (const auto& s : signals) {
        requests.push_back({"pitch", {double(kRate)}, {Wide(s)}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t i = 0; i < signals.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "signal " << i);
        PitchRun run(1, kSamples);
        EXPECT_NEAR(run.Run({signals[i]}), answers[i][0], 1e-3);
    }
    PitchRun run(1, kSamples);
    EXPECT_NEAR(run.Run({rich}), 220.0, 1.0);
}

// Silence and too short a buffer have no peak in range: pitch 0 (where 441 samples would
// otherwise give fs / 441 = 100 Hz).
TEST(PitchEstimate, NoPeakGivesZero) {
    for (DWORD samples : {1764u, 441u}) {
        SCOPED_TRACE(samples);
        PitchRun silent(1, samples);
        EXPECT_EQ(silent.Run({soundtest::Samples(samples)}), 0.0);
    }
    PitchRun ramp(1, 441);
    soundtest::Samples rising(441);
    for (std::size_t i = 0; i < rising.size(); ++i) {
        rising[i] = static_cast<float>(i) / 441.0f;
    }
    EXPECT_EQ(ramp.Run({rising}), 0.0);
}

// The smoothing filter averages the last five estimates, and keeps them across runs.
TEST(PitchEstimate, FilterAveragesTheLastFiveEstimates) {
    constexpr int kSamples = 1764;
    PitchRun run(2, kSamples, 1);
    ASSERT_EQ(run.host.SetInt(kFilter, 1), S_OK);
    const auto tone = satest::Tone(150.0, kRate, 0, kSamples);
    const double raw = [&] {
        PitchRun plain(1, kSamples);
        return plain.Run({tone});
    }();
    ASSERT_GT(raw, 140.0);
    for (int pass = 1; pass <= 6; ++pass) {
        EXPECT_NEAR(run.Run({soundtest::Samples(kSamples), tone}), raw * std::min(pass, 5) / 5.0,
                    1e-3)
            << "pass " << pass;
    }
    run.host.Done();
    ASSERT_EQ(run.host.Init(), S_OK);
    EXPECT_NEAR(run.Run({soundtest::Samples(kSamples), soundtest::Samples(kSamples)}), raw * 0.8,
                1e-3);
}

TEST(PitchEstimate, ChannelIsBroughtIntoRange) {
    PitchRun run(2, 1764, 3);
    EXPECT_EQ(run.host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Cpitchcorr::Check -- Channel index was out of range!\n"});
    EXPECT_EQ(run.host.GetInt(kChannel), 1);
    EXPECT_NEAR(run.Run({soundtest::Samples(1764), satest::Tone(220.0, kRate, 0, 1764)}), 220.5,
                1.0);
}

}  // namespace
