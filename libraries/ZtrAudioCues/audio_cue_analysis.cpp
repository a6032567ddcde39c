#include "audio_cue_analysis.h"

#include <cmath>

namespace {

// A profile value outside 0 to 1 counts as 0.
float InRange(float value) {
    return value > 1.0f || value < 0.0f ? 0.0f : value;
}

}  // namespace

void CAudioCueAnalysis::Analyze(const float* p1, const float* p2, std::uint32_t n,
                                std::uint32_t fs) {
    ResetCues();
    ResetEvents();
    m_count = 0;
    m_overflowed = false;
    bool on = false;
    const long long d = kSlopeDistance;
    const long long count = n;
    for (long long i = 0; i < count; ++i) {
        float a = p1[i];
        float b = p2[i];
        float ahead = i < count - d ? p1[i + d] : a;
        float behind = i >= d ? p1[i - d] : a;
        a = InRange(a);
        b = InRange(b);
        ahead = InRange(ahead);
        behind = InRange(behind);
        // The table holds 1000 events: once it is full, later ones are not recorded.
        const bool room = m_count < kMaxEvents;
        if (b < a && !on) {
            on = true;
            if (room) {
                CAudioCueEvent& event = m_events[static_cast<std::size_t>(m_count)];
                event.onset = static_cast<double>(i);
                event.level = a;
                event.attackVelocity = (ahead - behind) * 1000.0 / (2.0 * d);
            } else {
                m_overflowed = true;
            }
        }
        if (a < b && on) {
            if (room) {
                CAudioCueEvent& event = m_events[static_cast<std::size_t>(m_count)];
                event.end = static_cast<double>(i);
                event.duration = fs > 0 ? (event.end - event.onset) / fs : 0.0;
                if (event.duration > kShortestEvent) {
                    ++m_count;
                }
            }
            on = false;
        }
    }
    if (m_count < kMaxEvents && m_events[static_cast<std::size_t>(m_count)].end == 0.0) {
        m_events[static_cast<std::size_t>(m_count)].end = static_cast<double>(n);
    }
    ComputeCues(n, fs);
}

void CAudioCueAnalysis::ComputeCues(std::uint32_t n, std::uint32_t fs) {
    const int k = m_count;
    // Whole seconds, as the cue is defined; a buffer shorter than a second (or no rate) has no
    // tempo rather than an infinite one.
    const std::uint32_t seconds = fs > 0 ? n / fs : 0;
    m_cues.tempo = seconds > 0 ? k / static_cast<double>(seconds) : 0.0;
    if (k == 0) {
        return;  // no events: every mean and variance 0
    }
    double attackSum = 0.0;
    float levelSum = 0.0f;
    double articulationSum = 0.0;
    std::array<double, kMaxEvents> articulation{};
    for (int j = 0; j < k; ++j) {
        const CAudioCueEvent& event = m_events[static_cast<std::size_t>(j)];
        attackSum += event.attackVelocity;
        levelSum += event.level;
        if (j < k - 1) {
            const CAudioCueEvent& next = m_events[static_cast<std::size_t>(j + 1)];
            articulation[static_cast<std::size_t>(j)] =
                (event.end - event.onset) / (next.onset - event.onset);
        } else {
            articulation[static_cast<std::size_t>(j)] = 1.0;
        }
        articulationSum += articulation[static_cast<std::size_t>(j)];
    }
    const auto kf = static_cast<float>(k);
    m_cues.articulationMean = static_cast<float>(articulationSum) / kf;
    m_cues.attackVelocityMean = static_cast<float>(attackSum) / kf;
    m_cues.levelMean = levelSum / kf;
    if (k == 1) {
        return;  // one event has no spread: both variances 0
    }
    double levelSquares = 0.0;
    for (int j = 0; j < k; ++j) {
        levelSquares +=
            std::pow(m_events[static_cast<std::size_t>(j)].level - m_cues.levelMean, 2.0);
    }
    double articulationSquares = 0.0;
    for (int j = 0; j < k - 1; ++j) {
        articulationSquares +=
            std::pow(articulation[static_cast<std::size_t>(j)] - m_cues.articulationMean, 2.0);
    }
    m_cues.levelVariance = static_cast<float>(levelSquares) / static_cast<float>(k - 1);
    m_cues.articulationVariance =
        static_cast<float>(articulationSquares) / static_cast<float>(k - 1);
}
