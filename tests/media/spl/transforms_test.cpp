// The cosine transform against scipy.fft.dct (orthonormal), and tones against numpy's cosine,
// continued across calls.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "oracle.h"
#include "oracle_compare.h"
#include "spl/dct.h"
#include "spl/tone.h"

namespace {

TEST(TransformsTest, DctBothWaysIsScipysOrthonormalOne) {
    const int sizes[] = {1, 5, 64, 1025};
    std::vector<spltest::Request> requests;
    for (int n : sizes) {
        const auto x = spltest::TestSignal(n, n);
        requests.push_back({"dct", {0}, {x}});
        requests.push_back({"dct", {1}, {x}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const auto& x = requests[r].arrays[0];
        const int n = static_cast<int>(x.size());
        const int flags = requests[r].params[0] != 0.0 ? NSP_DCT_Inverse : NSP_DCT_Forward;
        NSPdDctPlan wide(n);
        std::vector<double> d(n);
        nspdDct(x.data(), d.data(), wide, flags);
        EXPECT_LT(spltest::RelativeError(d, answers[r]), 1e-13) << n << " " << flags;
        NSPsDctPlan single(n);
        std::vector<float> s(x.begin(), x.end());
        nspsDct(s.data(), s.data(), single, flags);  // in place
        EXPECT_LT(spltest::RelativeError(spltest::Wide(s), answers[r]), 1e-5) << n << " " << flags;
    }
}

TEST(TransformsTest, ToneContinuesAcrossCallsWithoutAPhaseJump) {
    struct Case {
        double frequency;
        double phase;
        double magnitude;
    };
    const Case cases[] = {{0.1, 0.0, 1.0}, {0.0049886621315, 1.5, 0.5}, {0.5, 6.0, 0.25}};
    constexpr int kPieces[] = {1, 440, 1764, 795};  // 3000 samples
    std::vector<spltest::Request> requests;
    for (const Case& c : cases) {
        requests.push_back({"tone", {c.frequency, c.phase, c.magnitude, 3000}, {}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const Case& c = cases[r];
        NSPToneState wide;
        NSPToneState single;
        nspdToneInit(c.frequency, c.phase, c.magnitude, &wide);
        nspsToneInit(float(c.frequency), float(c.phase), float(c.magnitude), &single);
        std::vector<double> d(3000);
        std::vector<float> s(3000);
        int start = 0;
        for (int piece : kPieces) {
            nspdbTone(&wide, d.data() + start, piece);
            nspsbTone(&single, s.data() + start, piece);
            start += piece;
        }
        EXPECT_LT(spltest::RelativeError(d, answers[r]), 1e-9) << r;
        // The float arguments round the frequency, whose error grows with the sample index.
        EXPECT_LT(spltest::RelativeError(spltest::Wide(s), answers[r]), 1e-3) << r;
    }
}

}  // namespace
