// FIR and IIR filters against scipy.signal.lfilter/sosfilt on a signal fed in uneven pieces, so
// the memory carried between calls is what is checked; the FIR designs against firwin.
#include <gtest/gtest.h>

#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/errors.h"
#include "spl/fir.h"
#include "spl/iir.h"

namespace {

using spltest::Request;
using spltest::TestSignal;

// Block pieces of 1, 5 and 300 samples (past one chunk of the block path) between runs of
// single samples.
constexpr int kPieces[] = {1, 30, 5, 64, 300, 7};
constexpr int kLength = 407;

// Runs `block` over x piece by piece, every other piece one sample at a time through `single`.
template <class T, class Block, class Single>
std::vector<double> InPieces(const std::vector<double>& x, Block block, Single single) {
    std::vector<T> in(x.begin(), x.end());
    std::vector<T> out(x.size());
    int start = 0;
    bool byBlock = true;
    for (int piece : kPieces) {
        if (byBlock) {
            block(in.data() + start, out.data() + start, piece);
        } else {
            for (int i = start; i < start + piece; ++i) {
                out[i] = single(in[i]);
            }
        }
        start += piece;
        byBlock = !byBlock;
    }
    return spltest::Wide(out);
}

TEST(FiltersTest, FirCarriesItsDelayLineAcrossCallsAndRestoresIt) {
    const std::vector<double> taps = TestSignal(7, 11);
    const std::vector<double> x = TestSignal(kLength, 12);
    const auto want = spltest::AskOracle({{"lfilter", {}, {taps, {1.0}, x}}})[0];

    NSPFirState wide;
    nspdFirInit(taps.data(), 7, nullptr, &wide);
    const auto d = InPieces<double>(
        x, [&](const double* in, double* out, int n) { nspdbFir(&wide, in, out, n); },
        [&](double v) { return nspdFir(&wide, v); });
    EXPECT_LT(spltest::RelativeError(d, want), 1e-14);
    std::vector<double> line(7);
    nspdFirGetDlyl(&wide, line.data());
    EXPECT_EQ(line, std::vector<double>(x.rbegin(), x.rbegin() + 7));

    const std::vector<float> ftaps(taps.begin(), taps.end());
    NSPFirState single;
    nspsFirInit(ftaps.data(), 7, nullptr, &single);
    const auto s = InPieces<float>(
        x, [&](const float* in, float* out, int n) { nspsbFir(&single, in, out, n); },
        [&](float v) { return nspsFir(&single, v); });
    EXPECT_LT(spltest::RelativeError(s, want), 1e-6);

    // After the last piece (single samples) the line holds the last inputs, newest first; after a
    // block it is the same.
    std::vector<double> blockLine(7);
    nspdFirInit(taps.data(), 7, nullptr, &wide);
    std::vector<double> scratch(kLength);
    nspdbFir(&wide, x.data(), scratch.data(), kLength);
    nspdFirGetDlyl(&wide, blockLine.data());
    EXPECT_EQ(blockLine, line);

    // A delay line saved after 50 samples and given to a fresh state continues the same output.
    nspdFirInit(taps.data(), 7, nullptr, &wide);
    for (int i = 0; i < 50; ++i) {
        nspdFir(&wide, x[i]);
    }
    std::vector<double> saved(7);
    nspdFirGetDlyl(&wide, saved.data());
    EXPECT_EQ(saved[0], x[49]);
    NSPFirState resumed;
    nspdFirInit(taps.data(), 7, saved.data(), &resumed);
    nspdFir(&wide, 5.0);  // disturb the first, then put its line back
    nspdFirSetDlyl(&wide, saved.data());
    for (int i = 50; i < kLength; ++i) {
        EXPECT_NEAR(nspdFir(&resumed, x[i]), want[i], 1e-14);
        EXPECT_NEAR(nspdFir(&wide, x[i]), want[i], 1e-14);
    }
    nspFirFree(&wide);
    nspFirFree(&resumed);
    nspFirFree(&single);
}

TEST(FiltersTest, FirDesignsAreFirwins) {
    struct Case {
        int taps;
        double low;
        double high;
        int kind;  // 0 low-pass, 1 high-pass, 2 band-pass
        NSPWindowType window;
        int normalise;
    };
    const Case cases[] = {
        {31, 0.1, 0.0, 0, NSP_WinHamming, 1},   {10, 0.1, 0.0, 0, NSP_WinBlackmanOpt, 0},
        {15, 0.25, 0.0, 0, NSP_WinBartlett, 1}, {21, 0.2, 0.0, 1, NSP_WinHann, 1},
        {10, 0.2, 0.0, 1, NSP_WinBartlett, 0},  {40, 0.1, 0.3, 2, NSP_WinRect, 1},
        {33, 0.05, 0.2, 2, NSP_WinHamming, 0},
    };
    std::vector<Request> requests;
    for (const Case& c : cases) {
        requests.push_back(
            {"firwin",
             {double(c.taps), c.low, c.high, double(c.kind), double(c.window), double(c.normalise)},
             {}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        std::vector<double> taps(c.taps);
        if (c.kind == 0) {
            nspdFirLowpass(c.low, taps.data(), c.taps, c.window, c.normalise);
        } else if (c.kind == 1) {
            nspdFirHighpass(c.low, taps.data(), c.taps, c.window, c.normalise);
        } else {
            nspdFirBandpass(c.low, c.high, taps.data(), c.taps, c.window, c.normalise);
        }
        EXPECT_LT(spltest::RelativeError(taps, answers[i]), 1e-12) << "case " << i;
    }
}

TEST(FiltersTest, IirCarriesItsMemoryAcrossCalls) {
    const std::vector<double> x = TestSignal(kLength, 13);
    // A one-pole low-pass in the record a cascaded low-pass keeps: b0, 0, 1, -p.
    const double p = 0.8;
    const std::vector<double> onePole{1.0 - p, 0.0, 1.0, -p};
    // A fourth-order filter with a0 = 2 (divided out) and two biquads in cascade.
    const std::vector<double> fourth{0.2, 0.1, 0.05, 0.1, 0.2, 2.0, -1.2, 0.9, -0.3, 0.05};
    const std::vector<double> biquads{0.3, 0.2, 0.1, 1.0, -0.5, 0.2, 1.0, -1.0, 0.5, 1.0, 0.3, 0.1};
    const auto answers = spltest::AskOracle({
        {"lfilter", {}, {{1.0 - p, 0.0}, {1.0, -p}, x}},
        {"lfilter", {}, {{0.2, 0.1, 0.05, 0.1, 0.2}, {2.0, -1.2, 0.9, -0.3, 0.05}, x}},
        {"sosfilt", {}, {biquads, x}},
    });
    struct Case {
        NSPIirType type;
        const std::vector<double>* taps;
        int order;
    };
    const Case cases[] = {
        {NSP_IirDefault, &onePole, 1}, {NSP_IirDefault, &fourth, 4}, {NSP_IirBiquad, &biquads, 2}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        NSPIirState wide;
        nspdIirInit(c.type, c.taps->data(), c.order, &wide);
        const auto d = InPieces<double>(
            x, [&](const double* in, double* out, int n) { nspdbIir(&wide, in, out, n); },
            [&](double v) { return nspdIir(&wide, v); });
        EXPECT_LT(spltest::RelativeError(d, answers[i]), 1e-13) << "case " << i;
        const std::vector<float> ftaps(c.taps->begin(), c.taps->end());
        NSPIirState single;
        nspsIirInit(c.type, ftaps.data(), c.order, &single);
        const auto s = InPieces<float>(
            x, [&](const float* in, float* out, int n) { nspsbIir(&single, in, out, n); },
            [&](float v) { return nspsIir(&single, v); });
        EXPECT_LT(spltest::RelativeError(s, answers[i]), 1e-5) << "case " << i;
        nspIirFree(&wide);
        nspIirFree(&single);
    }
}

TEST(FiltersTest, RefusesNoTapsAndTheOtherPrecision) {
    nspSetErrMode(NSP_ErrModeSilent);
    NSPFirState fir;
    nspdFirInit(nullptr, 0, nullptr, &fir);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadLen);
    const double taps[] = {1.0, 1.0};
    nspdFirInit(taps, 2, nullptr, &fir);
    EXPECT_EQ(nspsFir(&fir, 1.0f), 0.0f);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
    double designed[4] = {};
    nspdFirBandpass(0.3, 0.1, designed, 4, NSP_WinHann, 1);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
    NSPIirState iir;
    const double zeroA0[] = {1.0, 0.0, 0.0, 1.0};
    nspdIirInit(NSP_IirDefault, zeroA0, 1, &iir);
    EXPECT_EQ(iir.precision, 0);
    nspSetErrStatus(NSP_StsOk);
    nspSetErrMode(NSP_ErrModeLeaf);
}

}  // namespace
