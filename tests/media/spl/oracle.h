// The numpy/scipy oracle: requests go to spl_oracle.py in one batch, each answered by one list
// of numbers. A request names an operation, its parameters and its input arrays.
#pragma once

#include <string>
#include <vector>

namespace spltest {

struct Request {
    std::string op;
    std::vector<double> params;
    std::vector<std::vector<double>> arrays;
};

// One answer per request, in order. Fails the current test (and returns nothing) when the
// oracle cannot run.
std::vector<std::vector<double>> AskOracle(const std::vector<Request>& requests);

template <class T>
std::vector<double> Wide(const std::vector<T>& values) {
    return std::vector<double>(values.begin(), values.end());
}

// A deterministic test signal: a sum of two tones and a small pseudo-random part.
std::vector<double> TestSignal(int n, unsigned seed);

}  // namespace spltest
