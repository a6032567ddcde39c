// The half spectrum completed to the whole one (against numpy's full FFT of the zero-padded
// buffer), and the complex parts in both coordinate systems.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/conversions.h"
#include "spl/fft.h"

namespace {

TEST(ConversionsTest, ASoundBufferPaddedToTheNextPowerGivesTheWholeConjugateSpectrum) {
    // 1764 samples (44100 Hz at 25 buffers a second) go to 2048 points and 1025 bins.
    constexpr int kSamples = 1764;
    constexpr int kOrder = 11;
    constexpr int n = 1 << kOrder;
    std::vector<double> x = spltest::TestSignal(kSamples, 3);
    x.resize(n, 0.0);
    std::vector<double> interleaved;
    for (double v : x) {
        interleaved.push_back(v);
        interleaved.push_back(0.0);
    }
    const auto want = spltest::AskOracle({{"fft", {0}, {interleaved}}})[0];

    NSPdRealFftPlan plan(kOrder);
    std::vector<DCplx> half(n / 2 + 1);
    std::vector<DCplx> whole(n);
    nspdRealFftNip(x.data(), half.data(), plan, NSP_Forw);
    EXPECT_EQ(half.size(), 1025u);
    nspzbConjExtend2(half.data(), whole.data(), n / 2 + 1);
    EXPECT_LT(spltest::RelativeError(spltest::Flat(whole.data(), n), want), 1e-13);
    for (int k = 1; k < n / 2; ++k) {
        ASSERT_EQ(whole[n - k].re, whole[k].re);
        ASSERT_EQ(whole[n - k].im, -whole[k].im);
    }

    std::vector<SCplx> inPlace(n);
    for (int k = 0; k <= n / 2; ++k) {
        inPlace[k] = {float(half[k].re), float(half[k].im)};
    }
    nspcbConjExtend1(inPlace.data(), n / 2 + 1);
    EXPECT_EQ(inPlace[n - 3].im, -inPlace[3].im);
}

TEST(ConversionsTest, PartsAndPolarFormOfKnownValues) {
    const std::vector<DCplx> values{{3.0, 4.0}, {-1.0, 0.0}, {0.0, -2.0}, {0.0, 0.0}};
    const std::vector<double> mags{5.0, 1.0, 2.0, 0.0};
    const std::vector<double> phases{std::atan2(4.0, 3.0), std::numbers::pi, -std::numbers::pi / 2,
                                     0.0};
    const int n = static_cast<int>(values.size());
    std::vector<double> mag(n), phase(n), re(n), im(n);
    nspzbMag(values.data(), mag.data(), n);
    nspzbPhase(values.data(), phase.data(), n);
    nspzbReal(values.data(), re.data(), n);
    nspzbImag(values.data(), im.data(), n);
    EXPECT_EQ(mag, mags);
    EXPECT_EQ(phase, phases);
    EXPECT_EQ(re, (std::vector<double>{3.0, -1.0, 0.0, 0.0}));
    EXPECT_EQ(im, (std::vector<double>{4.0, 0.0, -2.0, 0.0}));

    std::vector<SCplx> single(n);
    for (int i = 0; i < n; ++i) {
        single[i] = {float(values[i].re), float(values[i].im)};
    }
    std::vector<float> m(n), p(n);
    nspcbCartToPolar(single.data(), m.data(), p.data(), n);
    std::vector<SCplx> back(n);
    nspcbPolarToCart(m.data(), p.data(), back.data(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_FLOAT_EQ(m[i], float(mags[i]));
        EXPECT_NEAR(back[i].re, single[i].re, 1e-6);
        EXPECT_NEAR(back[i].im, single[i].im, 1e-6);
    }
}

}  // namespace
