// The random sources draw the sequences patches have always drawn for a seed: the C runtime's
// rand() after srand(seed), and the Generator's rotating words. The expected numbers come from an
// independent implementation of the two recurrences.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random_sources.h"

namespace {

using ztr::math::CCrtRandom;
using ztr::math::CRotatingRandom;

struct SeededSequence {
    long long seed;
    std::vector<std::uint32_t> first10;
};

TEST(RandomSources, TheCrtGeneratorDrawsRandsSequence) {
    const SeededSequence cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {12345, {7584, 19164, 25795, 22125, 5828, 23405, 27477, 5413, 29072, 23404}},
    };
    for (const SeededSequence& c : cases) {
        CCrtRandom random(static_cast<std::uint32_t>(c.seed));
        std::vector<std::uint32_t> drawn;
        for (int k = 0; k < 10; ++k) {
            drawn.push_back(static_cast<std::uint32_t>(random.Next()));
        }
        EXPECT_EQ(drawn, c.first10) << "seed " << c.seed;
    }
    // srand(1) is the sequence a program gets without seeding.
    CCrtRandom unseeded;
    EXPECT_EQ(unseeded.Next(), 41);
}

TEST(RandomSources, TheRotatingGeneratorDrawsItsSequenceAndScalesItBelowOne) {
    const SeededSequence cases[] = {
        {1,
         {2827063734u, 3638174372u, 1360596939u, 371074119u, 1479195524u, 418664464u, 1242915871u,
          2974068863u, 2299943074u, 1658042383u}},
        // A seed of 0 would leave every word 0: it counts as 2^32 - 1.
        {0,
         {1660969991u, 208901467u, 3159141811u, 1284557378u, 2655693483u, 2873968284u, 2857200115u,
          3689562815u, 553522890u, 877660236u}},
        {0xFFFFFFFFLL,
         {1660969991u, 208901467u, 3159141811u, 1284557378u, 2655693483u, 2873968284u, 2857200115u,
          3689562815u, 553522890u, 877660236u}},
        {12345,
         {3406596486u, 1880345542u, 1405673683u, 995018634u, 4256963834u, 2707626777u, 1653257762u,
          1942881574u, 3189528178u, 2392819313u}},
    };
    for (const SeededSequence& c : cases) {
        CRotatingRandom words(c.seed);
        CRotatingRandom uniforms(c.seed);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(words.Step(), c.first10[k]) << "seed " << c.seed << " draw " << k;
            EXPECT_EQ(uniforms.NextUniform(), c.first10[k] / 4294967296.0);
        }
    }
    CRotatingRandom top(1);
    for (int k = 0; k < 100000; ++k) {
        const double u = top.NextUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
