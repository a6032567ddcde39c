// The transforms against numpy.fft: every format, both precisions, each scaling, aligned and
// unaligned arrays, and the source of an inverse left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/dct.h"
#include "spl/fft.h"
#include "spl/memory.h"

namespace {

using spltest::AskOracle;
using spltest::Flat;
using spltest::RelativeError;
using spltest::Request;
using spltest::TestSignal;

constexpr int kOrders[] = {0, 1, 3, 11};

TEST(FftTest, RealForwardGivesNumpysHalfSpectrumInBothPrecisions) {
    std::vector<Request> requests;
    for (int order : kOrders) {
        requests.push_back({"rfft", {}, {TestSignal(1 << order, order)}});
    }
    const auto answers = AskOracle(requests);
    for (std::size_t c = 0; c < requests.size(); ++c) {
        const int order = kOrders[c];
        const int n = 1 << order;
        const auto& x = requests[c].arrays[0];
        // Offset by one element from an aligned array: the unaligned plan runs.
        for (int offset : {0, 1}) {
            float* xs = nspsMalloc(n + 1);
            SCplx* ys = nspcMalloc(n / 2 + 2);
            std::copy(x.begin(), x.end(), xs + offset);
            NSPsRealFftPlan splan(order);
            nspsRealFftNip(xs + offset, ys + offset, splan, NSP_Forw);
            EXPECT_LT(RelativeError(Flat(ys + offset, n / 2 + 1), answers[c]), 1e-6)
                << "order " << order << " offset " << offset;
            nspFree(xs);
            nspFree(ys);
        }
        std::vector<DCplx> yd(n / 2 + 1);
        NSPdRealFftPlan dplan(order);
        nspdRealFftNip(x.data(), yd.data(), dplan, NSP_Forw);
        EXPECT_LT(RelativeError(Flat(yd.data(), n / 2 + 1), answers[c]), 1e-14) << order;
    }
}

TEST(FftTest, InverseFromCcsScalesAsItsFlagsSay) {
    constexpr int kOrder = 6;
    constexpr int n = 1 << kOrder;
    std::vector<double> spectrum = TestSignal(n + 2, 9);
    spectrum[1] = spectrum[n + 1] = 0.0;  // the imaginary parts of bins 0 and N/2
    const auto answers = AskOracle({{"irfft", {n}, {spectrum}}});
    struct Case {
        int flags;
        double factor;  // against numpy's 1/N
    };
    const Case cases[] = {{NSP_Inv, 1.0},
                          {NSP_Inv | NSP_NoScale, n},
                          {NSP_Inv | NSP_OrthScale, std::sqrt(double(n))}};
    NSPsRealFftPlan splan(kOrder);
    NSPdRealFftPlan dplan(kOrder);
    for (const Case& c : cases) {
        std::vector<double> want = answers[0];
        for (double& v : want) {
            v *= c.factor;
        }
        std::vector<SCplx> s(n / 2 + 1);
        std::vector<DCplx> d(n / 2 + 1);
        for (int k = 0; k <= n / 2; ++k) {
            s[k] = {float(spectrum[2 * k]), float(spectrum[2 * k + 1])};
            d[k] = {spectrum[2 * k], spectrum[2 * k + 1]};
        }
        const std::vector<DCplx> before = d;
        std::vector<float> xs(n);
        std::vector<double> xd(n);
        nspsCcsFftNip(s.data(), xs.data(), splan, c.flags);
        nspdCcsFftNip(d.data(), xd.data(), dplan, c.flags);
        EXPECT_LT(RelativeError(spltest::Wide(xs), want), 1e-6) << c.flags;
        EXPECT_LT(RelativeError(xd, want), 1e-13) << c.flags;
        EXPECT_EQ(Flat(d.data(), n / 2 + 1), Flat(before.data(), n / 2 + 1));
    }
}

TEST(FftTest, PackedFormatsHoldTheHalfSpectrumInTheirOrderAndComeBack) {
    constexpr int kOrder = 4;
    constexpr int n = 1 << kOrder;
    const std::vector<double> x = TestSignal(n, 4);
    const auto half = AskOracle({{"rfft", {}, {x}}})[0];  // re, im of bins 0 .. N/2
    std::vector<double> pack{half[0]};
    std::vector<double> perm{half[0], half[n]};
    for (int k = 1; k < n / 2; ++k) {
        for (auto* packed : {&pack, &perm}) {
            packed->push_back(half[2 * k]);
            packed->push_back(half[2 * k + 1]);
        }
    }
    pack.push_back(half[n]);
    NSPdRealFftPlan plan(kOrder, spl::PlanEffort::kMeasure);
    for (const auto& [outFlag, inFlag, want] :
         {std::tuple{0, 0, pack}, std::tuple{NSP_OutRCPerm, NSP_InRCPerm, perm}}) {
        std::vector<double> v = x;
        nspdRealFft(v.data(), plan, NSP_Forw | outFlag);
        EXPECT_LT(RelativeError(v, want), 1e-14) << outFlag;
        nspdCcsFft(v.data(), plan, NSP_Inv | inFlag);
        EXPECT_LT(RelativeError(v, x), 1e-14) << inFlag;
    }
    std::vector<float> v(x.begin(), x.end());
    NSPsRealFftPlan splan(kOrder);
    nspsRealFft(v.data(), splan, NSP_Forw);
    EXPECT_LT(RelativeError(spltest::Wide(v), pack), 1e-6);
}

TEST(FftTest, ComplexTransformsMatchNumpyInPlaceAndNot) {
    std::vector<Request> requests;
    for (int order : kOrders) {
        const std::vector<double> values = TestSignal(2 << order, 20 + order);
        requests.push_back({"fft", {0}, {values}});
        requests.push_back({"fft", {1}, {values}});
    }
    const auto answers = AskOracle(requests);
    for (std::size_t c = 0; c < requests.size(); ++c) {
        const int order = kOrders[c / 2];
        const int n = 1 << order;
        const int flags = requests[c].params[0] != 0.0 ? NSP_Inv : NSP_Forw;
        const auto& in = requests[c].arrays[0];
        std::vector<DCplx> src(n);
        std::vector<SCplx> values(n);
        for (int i = 0; i < n; ++i) {
            src[i] = {in[2 * i], in[2 * i + 1]};
            values[i] = {float(in[2 * i]), float(in[2 * i + 1])};
        }
        std::vector<DCplx> dst(n);
        NSPzFftPlan zplan(order);
        nspzFftNip(src.data(), dst.data(), zplan, flags);
        EXPECT_LT(RelativeError(Flat(dst.data(), n), answers[c]), 1e-14) << c;
        NSPcFftPlan cplan(order);
        nspcFft(values.data(), cplan, flags);
        EXPECT_LT(RelativeError(Flat(values.data(), n), answers[c]), 1e-6) << c;
    }
}

}  // namespace

namespace {

// Plans made and destroyed on several threads at once (the planner's tables are shared) each
// give the same spectrum as one made alone.
TEST(FftTest, PlansMadeOnManyThreadsAtOnceAgree) {
    constexpr int kOrder = 9;
    const std::vector<double> x = spltest::TestSignal(1 << kOrder, 2);
    std::vector<DCplx> alone(257);
    {
        NSPdRealFftPlan plan(kOrder);
        nspdRealFftNip(x.data(), alone.data(), plan, NSP_Forw);
    }
    std::vector<std::vector<DCplx>> results(8, std::vector<DCplx>(257));
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&x, &result] {
            for (int round = 0; round < 20; ++round) {
                NSPdRealFftPlan other(3 + round % 8);
                NSPdDctPlan dct(5 + round);
                NSPdRealFftPlan plan(kOrder);
                nspdRealFftNip(x.data(), result.data(), plan, NSP_Forw);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(Flat(result.data(), 257), Flat(alone.data(), 257));
    }
}

}  // namespace
