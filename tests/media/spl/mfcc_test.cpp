// The mel cepstrum of a chirp against a numpy implementation of the same textbook definition,
// for each variant of the filter bank and the cosine transform; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/conversions.h"
#include "spl/errors.h"
#include "spl/fft.h"
#include "spl/mfcc.h"
#include "spl/vector.h"
#include "spl/windows.h"

namespace {

constexpr int kOrder = 11;
constexpr int kPoints = 1 << kOrder;
constexpr float kRate = 44100.0f;

// The power spectrum (all N bins) of a Blackman-windowed chirp from 200 Hz to 8 kHz.
std::vector<float> ChirpPower() {
    std::vector<float> x(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = i / double(kRate);
        const double duration = kPoints / double(kRate);
        x[i] = float(std::sin(2 * std::numbers::pi * (200 * t + (7800 / duration) * t * t / 2)));
    }
    std::vector<float> window(kPoints);
    nspsbSet(1.0f, window.data(), kPoints);
    nspsWinBlackmanStd(window.data(), kPoints);
    nspsbMpy2(window.data(), x.data(), kPoints);
    NSPsRealFftPlan plan(kOrder);
    std::vector<SCplx> half(kPoints / 2 + 1);
    std::vector<SCplx> whole(kPoints);
    nspsRealFftNip(x.data(), half.data(), plan, NSP_Forw);
    nspcbConjExtend2(half.data(), whole.data(), kPoints / 2 + 1);
    std::vector<float> power(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        power[k] = whole[k].re * whole[k].re + whole[k].im * whole[k].im;
    }
    return power;
}

TEST(MfccTest, ChirpCepstrumMatchesTheNumpyDefinition) {
    struct Case {
        int filters;
        float low;
        float high;
        int count;
        float floor;
        float lifter;
        int area;
        int ortho;
        float melA;
        float melB;
    };
    const Case cases[] = {
        {30, 0.0f, 22050.0f, 25, 0.01f, 16.0f, 0, 0, 2595.0f, 700.0f},
        {30, 0.0f, 22050.0f, 30, 0.01f, 0.0f, 1, 1, 2595.0f, 700.0f},
        {12, 300.0f, 8000.0f, 12, 1e3f, 22.0f, 0, 1, 1127.0f, 700.0f},
        {1, 0.0f, 22050.0f, 1, 0.01f, 0.0f, 0, 0, 2595.0f, 700.0f},
    };
    const std::vector<float> power = ChirpPower();
    std::vector<spltest::Request> requests;
    for (const Case& c : cases) {
        requests.push_back({"mfcc",
                            {kRate, double(c.filters), c.low, c.high, double(c.count), c.floor,
                             c.lifter, double(c.area), double(c.ortho), c.melA, c.melB},
                            {spltest::Wide(power)}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const Case& c = cases[r];
        RLSetMelScale(c.melA, c.melB);
        RLMFCCFilters* bank = RLsMFCCInit(kOrder, c.filters, c.low, c.high, kRate, c.area, c.ortho);
        ASSERT_NE(bank, nullptr);
        std::vector<float> coefficients(c.count);
        RLsCepstralMFCC(bank, power.data(), coefficients.data(), c.count, c.floor, c.lifter);
        EXPECT_LT(spltest::RelativeError(spltest::Wide(coefficients), answers[r]), 1e-5)
            << "case " << r;
        RLsFreeMFCCFilters(bank);
    }
    RLSetMelScale(2595.0f, 700.0f);
}

TEST(MfccTest, RefusesNoFiltersNoCoefficientsAndABandPastNyquist) {
    nspSetErrMode(NSP_ErrModeSilent);
    EXPECT_EQ(RLsMFCCInit(kOrder, 0, 0.0f, 22050.0f, kRate, 0, 0), nullptr);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadLen);
    EXPECT_EQ(RLsMFCCInit(kOrder, 10, 0.0f, 30000.0f, kRate, 0, 0), nullptr);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
    RLMFCCFilters* bank = RLsMFCCInit(kOrder, 10, 0.0f, 22050.0f, kRate, 0, 0);
    std::vector<float> power(kPoints, 1.0f);
    std::vector<float> out(11, 7.0f);
    for (int count : {0, 11}) {
        RLsCepstralMFCC(bank, power.data(), out.data(), count, 0.01f, 0.0f);
        EXPECT_EQ(nspGetErrStatus(), NSP_StsBadLen) << count;
    }
    EXPECT_EQ(out[0], 7.0f);
    RLsFreeMFCCFilters(bank);
    nspSetErrStatus(NSP_StsOk);
    nspSetErrMode(NSP_ErrModeLeaf);
}

}  // namespace
