// A routine written once portably and again for wider vector instructions must give the portable
// results wherever a run begins and ends against the vector width: each version this processor
// runs is checked over runs of every length up to kLongestRun from kRunStarts unaligned starts, so
// the samples fall in the vector body and in the tail alike.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

namespace ztr::test {

inline constexpr std::size_t kLongestRun = 80;
inline constexpr std::size_t kRunStarts = 3;

// check(version, start, count) for every version of the table that runs here (Version has `name`
// and `bool (*runs)()`); stops at the first fatal failure, each case traced.
template <typename Version, typename Check>
void ForEveryRunOfEveryVersion(std::span<const Version> versions, Check check) {
    for (const Version& version : versions) {
        if (!version.runs()) {
            continue;
        }
        SCOPED_TRACE(version.name);
        for (std::size_t start = 0; start < kRunStarts; ++start) {
            for (std::size_t count = 0; count <= kLongestRun; ++count) {
                SCOPED_TRACE("start " + std::to_string(start) + ", " + std::to_string(count) +
                             " samples");
                check(version, start, count);
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

}  // namespace ztr::test
