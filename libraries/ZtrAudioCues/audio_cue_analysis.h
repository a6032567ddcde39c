// The analysis of the audio cues block: the events (tones) of two profiles, a tone lasting while
// profile 1 is above profile 2, and six cues of them: tempo, the mean and variance of the
// articulation, the mean and variance of the level at the onsets, the mean attack velocity.
#pragma once

#include <array>
#include <cstdint>

struct CAudioCueEvent {
    double onset = 0.0;     // sample index
    double end = 0.0;       // sample index
    double duration = 0.0;  // seconds
    float level = 0.0f;
    double attackVelocity = 0.0;
};

struct CAudioCueValues {
    double tempo = 0.0;  // counted events per second
    float articulationMean = 0.0f;
    float articulationVariance = 0.0f;
    float levelMean = 0.0f;
    float levelVariance = 0.0f;
    float attackVelocityMean = 0.0f;
};

class CAudioCueAnalysis {
public:
    static constexpr int kMaxEvents = 1000;
    static constexpr int kSlopeDistance = 10;       // samples on either side of an onset
    static constexpr double kShortestEvent = 0.05;  // seconds: shorter events are not counted

    // Both profiles of n samples at fs Hz (channel 0 of each buffer).
    void Analyze(const float* profile1, const float* profile2, std::uint32_t n, std::uint32_t fs);

    const CAudioCueValues& Cues() const { return m_cues; }
    int EventCount() const { return m_count; }
    const CAudioCueEvent& Event(int k) const { return m_events[static_cast<std::size_t>(k)]; }
    // Whether events beyond the table's 1000 were left uncounted.
    bool Overflowed() const { return m_overflowed; }

    void ResetEvents() { m_events.fill(CAudioCueEvent{}); }
    void ResetCues() { m_cues = CAudioCueValues{}; }

private:
    void ComputeCues(std::uint32_t n, std::uint32_t fs);

    std::array<CAudioCueEvent, kMaxEvents> m_events{};
    int m_count = 0;
    bool m_overflowed = false;
    CAudioCueValues m_cues;
};
