// FftToMatrix, FFTFromMatrix and FFTFromMatrixEx: spectra to matrices of one row per bin and one
// column per channel and back, in polar and Cartesian parts; the formats and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "sound_analysis_clsids.h"
#include "sound_pins.h"
#include "spectra.h"

namespace {

using gentest::GenericHost;
using satest::Spectrum;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kCoordinates = 0;
constexpr int kAudioBufferSize = 2;
constexpr int kHopSize = 3;
constexpr int kPolar = 0;
constexpr int kCart = 1;
constexpr DWORD kRate = 44100;
constexpr int kPoints = 1024;

Spectrum RandomSpectrum(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> part(-50.0, 50.0);
    Spectrum bins(kPoints);
    for (auto& bin : bins) {
        bin = {part(random), part(random)};
    }
    bins[0] = {part(random), 0.0};
    return bins;
}

// A 2-channel FFT buffer of kPoints bins on input ID.
IDT1DFftBuffer* FeedSpectra(gentest::GenericScheduler& scheduler, int ID,
                            const std::vector<Spectrum>& channels) {
    IDT1DFftBuffer* buffer = satest::AsFftBuffer(scheduler.SetInput(
        ID, CLSID_DT1DFftBuffer, satest::FftInitData(2, kRate, 512, kPoints, 512)));
    for (DWORD c = 0; c < channels.size(); ++c) {
        satest::WriteBins(buffer, c, channels[c]);
    }
    return buffer;
}

// Element (bin, channel) of a kPoints x 2 matrix, as the blocks lay it out.
double At(const std::vector<double>& elements, int bin, int channel) {
    return elements[static_cast<std::size_t>(bin * 2 + channel)];
}

// FftToMatrix, then FFTFromMatrixEx fed by its two matrices and the same FFT buffer as
// reference: the spectrum comes back, up to the polar form's float rounding.
TEST(FftMatrixConversion, RoundTripReproducesTheSpectrum) {
    const std::vector<Spectrum> spectra{RandomSpectrum(1), RandomSpectrum(2)};
    for (int coordinates : {kPolar, kCart}) {
        SCOPED_TRACE(coordinates == kPolar ? "Polar" : "Cart");
        GenericHost split(CLSID_SoundAnalysisFftToMatrix);
        split.Connect();
        FeedSpectra(split.scheduler, 0, spectra);
        ASSERT_EQ(split.SetInt(kCoordinates, coordinates), S_OK);
        ASSERT_EQ(split.Init(), S_OK);
        EXPECT_EQ(split.scheduler.OutputInitData(0), soundtest::MatrixInitData(true, kPoints, 2));
        EXPECT_EQ(split.scheduler.OutputInitData(1), soundtest::MatrixInitData(true, kPoints, 2));
        ASSERT_EQ(split.Execute(), S_OK);
        const auto first = soundtest::ElementsOf(split.scheduler.Published(0).back().serialized);
        const auto second = soundtest::ElementsOf(split.scheduler.Published(1).back().serialized);
        ASSERT_EQ(first.size(), static_cast<std::size_t>(2 * kPoints));
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < kPoints; ++k) {
                const std::complex<float> bin(spectra[c][k]);
                if (coordinates == kCart) {
                    ASSERT_EQ(At(first, k, c), bin.real());
                    ASSERT_EQ(At(second, k, c), bin.imag());
                } else {
                    ASSERT_NEAR(At(first, k, c), std::abs(bin), 1e-4);
                    ASSERT_NEAR(At(second, k, c), std::arg(bin), 1e-6);
                }
            }
        }
        split.Done();

        GenericHost join(CLSID_SoundAnalysisFFTFromMatrixEx);
        join.Connect();
        soundtest::FeedMatrix(join.scheduler, 0, kPoints, 2, first);
        soundtest::FeedMatrix(join.scheduler, 1, kPoints, 2, second);
        FeedSpectra(join.scheduler, 2, {});
        ASSERT_EQ(join.SetInt(kCoordinates, coordinates), S_OK);
        ASSERT_EQ(join.Init(), S_OK);
        EXPECT_EQ(join.scheduler.OutputInitData(0),
                  satest::FftInitData(2, kRate, 512, kPoints, 512));
        ASSERT_EQ(join.Check(), S_OK);
        ASSERT_EQ(join.Execute(), S_OK);
        const auto published = join.scheduler.Published(0).back().serialized;
        for (DWORD c = 0; c < 2; ++c) {
            const Spectrum back = satest::BinsOf(published, kPoints, c);
            for (int k = 0; k < kPoints; ++k) {
                ASSERT_LT(std::abs(back[k] - spectra[c][k]), 1e-4)
                    << "channel " << c << " bin " << k;
            }
        }
        join.Done();
        EXPECT_TRUE(join.manager.Messages().empty());
    }
}

// Two 1024 x 2 matrices and the default parameters: 2 channels of 1024 bins at 44100 Hz, hop and
// buffer 1764.
TEST(FftMatrixConversion, PlainVariantTakesItsFormatFromTheMatrixAndParameters) {
    GenericHost join(CLSID_SoundAnalysisFFTFromMatrix);
    join.Connect();
    ASSERT_EQ(join.Info()->iNumInputs, 2);
    soundtest::FeedMatrix(join.scheduler, 0, kPoints, 2, std::vector<double>(2 * kPoints, 1.0));
    soundtest::FeedMatrix(join.scheduler, 1, kPoints, 2, std::vector<double>(2 * kPoints, 0.0));
    ASSERT_EQ(join.Init(), S_OK);
    EXPECT_EQ(join.scheduler.OutputInitData(0), satest::FftInitData(2, 44100, 1764, kPoints, 1764));
    ASSERT_EQ(join.Check(), S_OK);
    ASSERT_EQ(join.Execute(), S_OK);
    const Spectrum bins = satest::BinsOf(join.scheduler.Published(0).back().serialized, kPoints, 1);
    EXPECT_EQ(bins[5], std::complex<double>(1.0, 0.0));  // magnitude 1, phase 0
}

TEST(FftMatrixConversion, AudioBufferSizeIsTheHopSizeToo) {
    GenericHost join(CLSID_SoundAnalysisFFTFromMatrix);
    join.Connect();
    ASSERT_EQ(join.SetInt(kAudioBufferSize, 512), S_OK);
    EXPECT_EQ(join.GetInt(kHopSize), 512);
    EXPECT_EQ(join.manager.Calls(), std::vector<std::string>{"NotifyParamChange 3"});
    ASSERT_EQ(join.SetInt(kHopSize, 300), S_OK);
    EXPECT_EQ(join.GetInt(kAudioBufferSize), 512);
}

TEST(FftMatrixConversion, PlainVariantRefusesAnIntegerMatrix) {
    GenericHost join(CLSID_SoundAnalysisFFTFromMatrix);
    join.Connect();
    join.scheduler.SetInput(0, CLSID_DTMatrix, soundtest::MatrixInitData(false, kPoints, 2));
    EXPECT_EQ(join.Init(), E_FAIL);
    EXPECT_EQ(join.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"CFFTFromMatrix::Init -- Input matrix must contain double "
                                       "entries (use the DomainConv block)\n"});
}

struct CheckCase {
    bool firstFloat;
    int firstRows, firstColumns;
    bool secondFloat;
    int secondRows, secondColumns;
    const char* message;
};

TEST(FftMatrixConversion, ExVariantChecksBothMatricesAgainstTheReference) {
    const CheckCase cases[] = {
        {false, kPoints, 2, true, kPoints, 2,
         "CFFTFromMatrix::Check -- Entries of first matrix must be of double type (use the "
         "DomainConv block)\n"},
        {true, kPoints, 1, true, kPoints, 2,
         "CFFTFromMatrix::Check -- Number of channels of first matrix is wrong\n"},
        {true, 512, 2, true, kPoints, 2,
         "CFFTFromMatrix::Check -- Number of rows (=FFT size) of first matrix is wrong\n"},
        {true, kPoints, 2, false, kPoints, 2,
         "CFFTFromMatrix::Check -- Entries of second matrix must be of double type (use the "
         "DomainConv block)\n"},
        {true, kPoints, 2, true, kPoints, 3,
         "CFFTFromMatrix::Check -- Number of channels of second matrix is wrong\n"},
        {true, kPoints, 2, true, 2048, 2,
         "CFFTFromMatrix::Check -- Number of rows (=FFT size) of second matrix is wrong\n"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost join(CLSID_SoundAnalysisFFTFromMatrixEx);
        join.Connect();
        join.scheduler.SetInput(
            0, CLSID_DTMatrix,
            soundtest::MatrixInitData(c.firstFloat, c.firstRows, c.firstColumns));
        join.scheduler.SetInput(
            1, CLSID_DTMatrix,
            soundtest::MatrixInitData(c.secondFloat, c.secondRows, c.secondColumns));
        FeedSpectra(join.scheduler, 2, {});
        ASSERT_EQ(join.Init(), S_OK);
        EXPECT_EQ(join.Check(), E_FAIL);
        EXPECT_EQ(join.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(FftMatrixConversion, ExVariantNeedsItsReferenceBuffer) {
    GenericHost join(CLSID_SoundAnalysisFFTFromMatrixEx);
    join.Connect();
    EXPECT_EQ(join.Init(), E_FAIL);
    EXPECT_EQ(join.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{
                  "CFFTFromMatrix::Init -- Failed to get a pointer to input init data\n"});
}

}  // namespace
