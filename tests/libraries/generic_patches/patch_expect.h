// Checks on the sequences of values the sinks of a patch received.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace genpatch {

// Every value is the one before plus one, the first at least `first`: nothing lost or repeated.
::testing::AssertionResult Consecutive(const std::vector<double>& values, double first);
// Every value is greater than the one before: nothing repeated or out of order, some may be lost.
::testing::AssertionResult Increasing(const std::vector<double>& values);

}  // namespace genpatch
