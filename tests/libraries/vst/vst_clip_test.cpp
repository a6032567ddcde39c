// The clip of the effect's outputs: full scale holds, a NaN passes through, and every version this
// processor runs gives the portable version's samples bit for bit, wherever in a run a sample
// falls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "every_version_run.h"
#include "vst_clip.h"

namespace {

using ztr::vst::ClipCode;
using ztr::vst::ClipCodes;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(OutputClip, HoldsFullScaleAndPassesNaN) {
    std::vector<float> samples = {1.5f, -3.0f, 0.25f, -1.0f, kInfinity, -kInfinity, -0.0f};
    const std::vector<float> expected = {1.0f, -1.0f, 0.25f, -1.0f, 1.0f, -1.0f, -0.0f};
    float nan = std::numeric_limits<float>::quiet_NaN();
    ztr::vst::ClipInPlace(samples.data(), samples.size());
    ztr::vst::ClipInPlace(&nan, 1);
    EXPECT_EQ(samples, expected);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(OutputClip, EveryVersionGivesThePortableSamples) {
    const float edges[] = {1.5f,
                           -3.0f,
                           1.0f,
                           -1.0f,
                           std::nextafter(1.0f, 2.0f),
                           std::nextafter(-1.0f, -2.0f),
                           std::nextafter(1.0f, 0.0f),
                           kInfinity,
                           -kInfinity,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min(),
                           0.0f,
                           -0.0f,
                           -0.3f};
    std::vector<float> run(ztr::test::kLongestRun + ztr::test::kRunStarts);
    for (std::size_t i = 0; i < run.size(); ++i) {
        run[i] = edges[(i * 7) % std::size(edges)];
    }
    const ClipCode& portable = ClipCodes()[0];
    ztr::test::ForEveryRunOfEveryVersion(
        ClipCodes(), [&](const ClipCode& code, std::size_t start, std::size_t count) {
            // One sample more than clipped, which must stay as it was.
            std::vector<float> expected(run.begin() + static_cast<long>(start),
                                        run.begin() + static_cast<long>(start + count + 1));
            expected.back() = 7.0f;
            std::vector<float> clipped(expected);
            portable.clip(expected.data(), count);
            code.clip(clipped.data(), count);
            ASSERT_EQ(0, std::memcmp(clipped.data(), expected.data(), 4 * (count + 1)));
        });
}

}  // namespace
