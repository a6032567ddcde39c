// The expressive state model: five states of a performance scored from six cue values by normal
// densities built into the model, weighed by six cue weights and by the transition row of the
// previous state; the most probable state and its probability in percent.
#pragma once

#include <array>

inline constexpr int kHmmCues = 6;
inline constexpr int kHmmStates = 5;

struct CHmmDecision {
    int state = 0;
    int percent = 0;  // the state's probability x 100, truncated
};

class CExpressiveHmm {
public:
    using Cues = std::array<double, kHmmCues>;
    using Weights = std::array<double, kHmmCues>;
    using Scores = std::array<double, kHmmStates>;

    // The model's initial state: its transition row is the uniform one.
    static constexpr int kInitialState = 4;

    // The trapezoidal integral of the normal density over x - h .. x + h in steps of d.
    static double EmissionProbability(double x, double h, double d, double mean, double variance);
    static double NormalDensity(double t, double mean, double variance);

    // The state of the highest probability, the first of equal ones; `fallback` with 0 when no
    // state is above 0.
    static CHmmDecision Choose(const Scores& probabilities, int fallback);

    void Init();
    CHmmDecision Decide(const Cues& cues, const Weights& weights);

    // The work arrays of the last Decide.
    const std::array<Scores, kHmmCues>& Emissions() const { return m_emission; }
    const Scores& Combined() const { return m_combined; }
    const Scores& Probabilities() const { return m_probability; }

private:
    std::array<Scores, kHmmStates> m_transition{};
    int m_previous = kInitialState;
    std::array<Scores, kHmmCues> m_emission{};
    Scores m_combined{};
    Scores m_probability{};
};
