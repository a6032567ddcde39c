// The synthetic tones of the harmonic engine's tests, made by numpy: a sum of cosines on the
// harmonics of f0 with known amplitudes and phases.
#pragma once

#include <vector>

namespace harmonictest {

struct HarmonicTone {
    double fs;
    double f0;
    std::vector<double> amplitudes;  // partial 1 first
    std::vector<double> phases;
};

// n samples of the tone, from the numpy oracle (empty, and the test failed, without it).
std::vector<float> MakeTone(const HarmonicTone& tone, int n);

// 10 log10 of the signal's power over the error's, over samples [from, to) of both.
double SnrDb(const std::vector<float>& signal, const std::vector<float>& estimate, std::size_t from,
             std::size_t to);

double RmsOf(const std::vector<float>& samples, std::size_t from, std::size_t to);

}  // namespace harmonictest
