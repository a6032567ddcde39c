#include "expressive_hmm.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

constexpr std::array<CExpressiveHmm::Scores, kHmmStates> kTransition = {{
    {0.5, 0.2, 0.1, 0.15, 0.05},
    {0.2, 0.5, 0.1, 0.15, 0.05},
    {0.2, 0.2, 0.5, 0.05, 0.05},
    {0.2, 0.2, 0.05, 0.5, 0.05},
    {0.2, 0.2, 0.2, 0.2, 0.2},
}};

struct Window {
    double h;
    double d;
};
constexpr std::array<Window, kHmmCues> kWindows = {
    {{0.2, 0.02}, {0.04, 0.004}, {0.05, 0.005}, {0.005, 0.0005}, {0.0001, 0.00001}, {0.01, 0.001}}};

struct Density {
    double mean;
    double variance;
};
constexpr std::array<std::array<Density, kHmmStates>, kHmmCues> kDensities = {{
    {{{2.11517, 0.4944},
      {1.53401, 0.20175},
      {1.7193, 0.36299},
      {1.38764, 0.21612},
      {1.28571, 0.13114}}},
    {{{0.46606, 0.01898},
      {0.58235, 0.00791},
      {0.46868, 0.02294},
      {0.57599, 0.01231},
      {0.5979, 0.00662}}},
    {{{0.05584, 0.00148},
      {0.07305, 0.00115},
      {0.05407, 0.00127},
      {0.06308, 0.0011},
      {0.06775, 0.00085}}},
    {{{0.02193, 0.00012},
      {0.05431, 0.00063},
      {0.01817, 0.0001},
      {0.02452, 0.000074},
      {0.0518, 0.00033}}},
    {{{0.0004, 0.0000082},
      {0.00059, 0.0000012},
      {0.00009, 0.000000017},
      {0.00014, 0.000000056},
      {0.00061, 0.0000008}}},
    {{{0.07879, 0.00277},
      {0.10566, 0.00237},
      {0.0823, 0.00133},
      {0.03403, 0.00028},
      {0.07364, 0.000138}}},
}};

// Divides every score by their sum; scores that sum to nothing (all 0, or not a number) carry no
// evidence and become 0.
void Normalise(CExpressiveHmm::Scores& scores) {
    double sum = 0.0;
    for (const double s : scores) {
        sum += s;
    }
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        scores.fill(0.0);
        return;
    }
    for (double& s : scores) {
        s /= sum;
    }
}

}  // namespace

double CExpressiveHmm::NormalDensity(double t, double mean, double variance) {
    return std::exp(-(t - mean) * (t - mean) / (2.0 * variance)) / std::sqrt(kTwoPi * variance);
}

double CExpressiveHmm::EmissionProbability(double x, double h, double d, double mean,
                                           double variance) {
    const double a = x - h;
    const double b = x + h;
    double sum = NormalDensity(a, mean, variance) / 2.0;
    // Repeated addition, as the integral is defined (the number of steps follows its rounding).
    // A cue so large that adding the step no longer moves t would never reach b: its window ends
    // there (its densities are 0 by then anyway).
    for (double t = a + d; t < b && t + d != t; t += d) {
        sum += NormalDensity(t, mean, variance);
    }
    sum += NormalDensity(b, mean, variance) / 2.0;
    return sum * d;
}

void CExpressiveHmm::Init() {
    m_transition = kTransition;
    m_previous = kInitialState;
}

CHmmDecision CExpressiveHmm::Decide(const Cues& cues, const Weights& weights) {
    for (int c = 0; c < kHmmCues; ++c) {
        const Window& window = kWindows[static_cast<std::size_t>(c)];
        for (int s = 0; s < kHmmStates; ++s) {
            const Density& density =
                kDensities[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
            m_emission[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] =
                std::isfinite(cues[static_cast<std::size_t>(c)])
                    ? EmissionProbability(cues[static_cast<std::size_t>(c)], window.h, window.d,
                                          density.mean, density.variance)
                    : 0.0;
        }
        // A cue far from every mean (its densities underflow to 0) gives no evidence: its row
        // stays 0 instead of 0 / 0.
        Normalise(m_emission[static_cast<std::size_t>(c)]);
    }
    for (int s = 0; s < kHmmStates; ++s) {
        double p = 0.0;
        for (int c = 0; c < kHmmCues; ++c) {
            p += weights[static_cast<std::size_t>(c)] *
                 m_emission[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
        }
        m_combined[static_cast<std::size_t>(s)] = p;
    }
    Normalise(m_combined);
    for (int s = 0; s < kHmmStates; ++s) {
        m_probability[static_cast<std::size_t>(s)] =
            m_transition[static_cast<std::size_t>(m_previous)][static_cast<std::size_t>(s)] *
            m_combined[static_cast<std::size_t>(s)];
    }
    Normalise(m_probability);
    // With no state above 0 (all weights 0, say) the model stays in its previous state.
    return Choose(m_probability, m_previous);
}

CHmmDecision CExpressiveHmm::Choose(const Scores& probabilities, int fallback) {
    CHmmDecision decision{fallback, 0};
    double best = 0.0;
    for (int s = 0; s < kHmmStates; ++s) {
        if (probabilities[static_cast<std::size_t>(s)] > best) {
            best = probabilities[static_cast<std::size_t>(s)];
            decision.state = s;
        }
    }
    decision.percent = static_cast<int>(best * 100.0);
    return decision;
}
