#include "patch_expect.h"

namespace genpatch {

::testing::AssertionResult Consecutive(const std::vector<double>& values, double first) {
    if (values.empty())
        return ::testing::AssertionFailure() << "nothing arrived";
    if (values.front() < first)
        return ::testing::AssertionFailure() << "first value " << values.front();
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] != values[i - 1] + 1.0)
            return ::testing::AssertionFailure()
                   << "value " << i << " is " << values[i] << " after " << values[i - 1];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Increasing(const std::vector<double>& values) {
    if (values.empty())
        return ::testing::AssertionFailure() << "nothing arrived";
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] <= values[i - 1])
            return ::testing::AssertionFailure()
                   << "value " << i << " is " << values[i] << " after " << values[i - 1];
    }
    return ::testing::AssertionSuccess();
}

}  // namespace genpatch
