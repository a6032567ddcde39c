// FFTCues against numpy: the mel cepstrum of a chirp by the same textbook definition, the
// cepstrally smoothed envelope, the power spectrum and its axes, the scalar cues; the editor's
// parameter rules and the refusals.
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

enum { kChannel, kScalarCue, kMatrixCue, kFilters, kCoefficients, kMelAxis, kDecibels, kDiscardC0 };
constexpr DWORD kRate = 44100;
constexpr int kPoints = 2048;
constexpr int kHalf = kPoints / 2 + 1;

// A linear chirp from 200 Hz to 5 kHz over the window.
std::vector<double> Chirp() {
    std::vector<double> x(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double span = static_cast<double>(kPoints) / kRate;
        x[static_cast<std::size_t>(i)] =
            0.5 * std::sin(2 * std::numbers::pi * (200.0 * t + (4800.0 / (2 * span)) * t * t));
    }
    return x;
}

struct CuesRun {
    explicit CuesRun(const std::vector<std::pair<int, int>>& settings)
        : host(CLSID_SoundAnalysisFFTCues) {
        host.Connect();
        buffer = satest::AsFftBuffer(host.scheduler.SetInput(
            0, CLSID_DT1DFftBuffer, satest::FftInitData(1, kRate, 1764, kPoints, 1764)));
        for (const auto& [id, value] : settings) {
            EXPECT_EQ(host.SetInt(id, value), S_OK);
        }
        init = host.Init();
    }
    // The scalar and the matrix's elements published for `bins`.
    std::pair<double, std::vector<double>> Run(const Spectrum& bins) {
        satest::WriteBins(buffer, 0, bins);
        EXPECT_EQ(host.Execute(), S_OK);
        const auto scalar = host.scheduler.Published(0);
        const auto matrix = host.scheduler.Published(1);
        return {scalar.empty() ? NAN : ztr::le::LoadF64(scalar.back().serialized.data()),
                matrix.empty() ? std::vector<double>{}
                               : soundtest::ElementsOf(matrix.back().serialized)};
    }
    GenericHost host;
    IDT1DFftBuffer* buffer = nullptr;
    HRESULT init = E_FAIL;
};

std::vector<double> Power(const Spectrum& bins, double scale = 1.0) {
    std::vector<double> power;
    for (const auto& bin : bins) {
        const std::complex<float> narrow(bin);
        power.push_back(std::norm(std::complex<double>(narrow)) * scale);
    }
    return power;
}

// 30 filters, 25 coefficients, floor 0.01, lifter 16, peak-1 triangles, the plain cosine sum.
spltest::Request MfccRequest(const std::vector<double>& power) {
    return {"mfcc", {double(kRate), 30, 0, kRate / 2, 25, 0.01, 16, 0, 0, 2595, 700}, {power}};
}

TEST(FftCues, MelCepstrumOfAChirp) {
    const auto spectrum = spltest::AskOracle({{"spectrum", {0.0}, {Chirp()}}});
    const Spectrum bins = satest::FromPairs(spectrum[0]);
    ASSERT_EQ(bins.size(), static_cast<std::size_t>(kPoints));
    CuesRun run({{kMatrixCue, 1}});
    ASSERT_EQ(run.init, S_OK);
    EXPECT_EQ(run.host.scheduler.OutputInitData(1), soundtest::MatrixInitData(true, 25, 1));
    const auto [scalar, mfcc] = run.Run(bins);
    const auto expected = spltest::AskOracle({MfccRequest(Power(bins))});
    ASSERT_EQ(mfcc.size(), 25u);
    ASSERT_EQ(expected[0].size(), 25u);
    for (std::size_t j = 0; j < mfcc.size(); ++j) {
        EXPECT_NEAR(mfcc[j], expected[0][j], 1e-3 * std::max(1.0, std::fabs(expected[0][j])))
            << "coefficient " << j;
    }
}

// The envelope: the coefficients (C0 dropped, the rest one place down) through the inverse cosine
// transform, times 20, beside the mel axis in equal steps up to mel(fs / 2).
TEST(FftCues, EnvelopeWithoutC0) {
    const auto spectrum = spltest::AskOracle({{"spectrum", {1.0}, {Chirp()}}});
    const Spectrum bins = satest::FromPairs(spectrum[0]);
    CuesRun run({{kMatrixCue, 2}, {kDiscardC0, 1}});
    ASSERT_EQ(run.init, S_OK);
    const auto [scalar, elements] = run.Run(bins);
    ASSERT_EQ(elements.size(), static_cast<std::size_t>(2 * kHalf));
    const auto mfcc = spltest::AskOracle({MfccRequest(Power(bins, 1.0 / kPoints))});
    std::vector<double> cepstrum(kHalf, 0.0);
    std::copy(mfcc[0].begin() + 1, mfcc[0].end(), cepstrum.begin());
    const auto envelope = spltest::AskOracle({{"dct", {1.0}, {cepstrum}}});
    const double top = 2595.0 * std::log10(22050.0 / 700.0 + 1.0);
    for (int k = 0; k < kHalf; ++k) {
        ASSERT_NEAR(elements[2 * k], k * top / (kHalf - 1), 1e-2) << "bin " << k;
        ASSERT_NEAR(elements[2 * k + 1], 20 * envelope[0][k], 2e-2) << "bin " << k;
    }
}

TEST(FftCues, PowerSpectrumBesideItsAxis) {
    Spectrum bins(kPoints);
    bins[10] = {100.0, 0.0};
    for (bool mel : {false, true}) {
        SCOPED_TRACE(mel ? "mel" : "Hz");
        CuesRun run({{kMatrixCue, 3}, {kDecibels, 1}, {kMelAxis, mel ? 1 : 0}});
        ASSERT_EQ(run.init, S_OK);
        EXPECT_EQ(run.host.scheduler.OutputInitData(1), soundtest::MatrixInitData(true, kHalf, 2));
        const auto [scalar, elements] = run.Run(bins);
        ASSERT_EQ(elements.size(), static_cast<std::size_t>(2 * kHalf));
        EXPECT_EQ(elements[0], 0.0);
        EXPECT_NEAR(elements[2 * (kHalf - 1)], mel ? 3923.3 : 22050.0, mel ? 0.1 : 1e-2);
        EXPECT_NEAR(elements[2], mel ? 2595.0 * std::log10(kRate / 2048.0 / 700.0 + 1) : 21.533,
                    1e-3);
        EXPECT_EQ(elements[1], -70.0);
        EXPECT_NEAR(elements[21], 10 * std::log10(2.0 * 100 * 100 / kPoints), 1e-4);
    }
}

TEST(FftCues, ScalarCues) {
    Spectrum bins(kPoints);
    bins[100] = {64.0, 0.0};
    bins[kPoints - 100] = {64.0, 0.0};
    CuesRun rms({{kScalarCue, 1}});
    EXPECT_NEAR(rms.Run(bins).first, 20 * std::log10(std::sqrt(2.0 * 64 * 64 / kPoints)), 1e-4);
    CuesRun centroid({{kScalarCue, 3}, {kMelAxis, 1}});
    const double hz = 100.0 * kRate / kPoints;
    EXPECT_NEAR(centroid.Run(bins).first, 2595.0 * std::log10(hz / 700.0 + 1), 1e-2);
    // Silence has no centroid: 0 rather than 0 / 0.
    EXPECT_EQ(centroid.Run(Spectrum(kPoints)).first, 0.0);
    CuesRun pitch({{kScalarCue, 2}});
    EXPECT_EQ(pitch.init, E_FAIL);
    EXPECT_EQ(pitch.host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Pitch est. not yet available: use pitchcorr instead.\n"});
}

TEST(FftCues, FewerFiltersBoundTheCoefficients) {
    GenericHost cues(CLSID_SoundAnalysisFFTCues);
    cues.Connect();
    ASSERT_EQ(cues.SetInt(kFilters, 20), S_OK);
    EXPECT_EQ(cues.GetInt(kCoefficients), 20);
    EXPECT_EQ(cues.Info()->pParam[kCoefficients].dMax, 20.0);
    EXPECT_EQ(cues.manager.Calls(), std::vector<std::string>{"NotifyParamChange 4"});
    cues.manager.ClearCalls();
    ASSERT_EQ(cues.SetInt(kMatrixCue, 2), S_OK);
    EXPECT_EQ(
        cues.manager.Calls(),
        (std::vector<std::string>{"EnableParam 3 1", "NotifyParamChange 3", "EnableParam 4 1",
                                  "NotifyParamChange 4", "EnableParam 7 1", "NotifyParamChange 7",
                                  "EnableParam 6 1", "NotifyParamChange 6", "EnableParam 5 0",
                                  "NotifyParamChange 5"}));
}

// No filters, or no coefficients, make no cepstrum: Init refuses them with a message.
TEST(FftCues, RefusesAnEmptyCepstrum) {
    for (const auto& [id, value] : {std::pair{kFilters, 0}, std::pair{kCoefficients, 0}}) {
        CuesRun run({{kMatrixCue, 1}, {id, value}});
        EXPECT_EQ(run.init, E_FAIL);
        EXPECT_EQ(run.host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
    }
}

}  // namespace
