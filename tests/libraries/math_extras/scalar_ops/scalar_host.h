// The scalar math blocks on the fake host: scalars fed to their inputs and read back from their
// outputs (an in-place output is its input's object) as plain numbers.
#pragma once

#include <ostream>

#include "math_host.h"

namespace scalartest {

// A scalar value: its kind, its number (an integer as a double) and its flag.
struct Scalar {
    bool real = true;
    double value = 0.0;
    bool valid = true;
};

inline Scalar Real(double value) {
    return {true, value, true};
}
inline Scalar Int(double value) {
    return {false, value, true};
}
inline Scalar Invalid(Scalar scalar) {
    scalar.valid = false;
    return scalar;
}

// Same kind, flag and number (not-a-number equal to itself).
bool operator==(const Scalar& a, const Scalar& b);
void PrintTo(const Scalar& scalar, std::ostream* os);

class ScalarHost : public mathtest::MathHost {
public:
    using MathHost::MathHost;

    // Input ID gets a new scalar object holding `value`.
    void FeedScalar(int ID, const Scalar& value);
    // Rewrites the number and flag of an input fed before, as a new datum does.
    void Refeed(int ID, double value, bool valid = true);
    // Feeds the inputs, then Init and Check; their first failure, else S_OK.
    HRESULT LockScalars(const std::vector<Scalar>& inputs);
    // Refeeds input 0 and executes; the pass's result.
    HRESULT Run(double value, bool valid = true);
    // The output's value (an in-place output's is its input's).
    Scalar Out(int ID = 0);
    // How often the output was passed on.
    std::size_t PublishedCount(int ID = 0);
};

}  // namespace scalartest
