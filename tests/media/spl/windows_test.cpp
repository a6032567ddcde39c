// Windows against scipy.signal.windows (symmetric), and the optimal Blackman's vanishing
// second samples.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/vector.h"
#include "spl/windows.h"

namespace {

struct WindowCase {
    int code;  // the oracle's: the design codes, and 5 for the standard Blackman
    std::function<void(float*, int)> single;
    std::function<void(double*, int)> wide;
};

TEST(WindowsTest, EachWindowIsScipysSymmetricOne) {
    const std::vector<WindowCase> cases{
        {1, nspsWinBartlett, nspdWinBartlett},       {2, nspsWinBlackmanOpt, nspdWinBlackmanOpt},
        {3, nspsWinHamming, nspdWinHamming},         {4, nspsWinHann, nspdWinHann},
        {5, nspsWinBlackmanStd, nspdWinBlackmanStd},
    };
    const int sizes[] = {1, 2, 7, 64};
    std::vector<spltest::Request> requests;
    for (const auto& c : cases) {
        for (int n : sizes) {
            requests.push_back({"window", {double(c.code), double(n)}, {}});
        }
    }
    const auto answers = spltest::AskOracle(requests);
    std::size_t a = 0;
    for (const auto& c : cases) {
        for (int n : sizes) {
            std::vector<float> s(n);
            std::vector<double> d(n);
            nspsbSet(1.0f, s.data(), n);
            nspdbSet(1.0, d.data(), n);
            c.single(s.data(), n);
            c.wide(d.data(), n);
            EXPECT_LT(spltest::RelativeError(spltest::Wide(s), answers[a]), 1e-6)
                << c.code << " n " << n;
            EXPECT_LT(spltest::RelativeError(d, answers[a]), 1e-13) << c.code << " n " << n;
            ++a;
        }
    }
}

TEST(WindowsTest, OptimalBlackmanVanishesOneSampleInFromEachEnd) {
    std::vector<double> w(16, 1.0);
    nspdWindow(NSP_WinBlackmanOpt, w.data(), 16);
    EXPECT_NEAR(w[1], 0.0, 1e-15);
    EXPECT_NEAR(w[14], 0.0, 1e-15);
    EXPECT_GT(w[7], 0.9);
    std::vector<double> ones(5, 2.0);
    nspdWindow(NSP_WinRect, ones.data(), 5);
    EXPECT_EQ(ones, std::vector<double>(5, 2.0));
}

}  // namespace
