// The emotion space mapping: six expressive cues projected onto a plane by a fixed linear map,
// and a recorder point that follows the projected point in limited steps, like a pen recorder.
#pragma once

#include <array>

enum class CEmotionStyle { kRecorderWithoutOffset = 0, kRecorder = 1 };

struct CEmotionPoint {
    int x = 0;
    int y = 0;
};

// The projected point of the cues (scaled as the block scales its inputs), each coordinate
// truncated toward zero (and held to the range of a 32-bit integer).
CEmotionPoint ProjectEmotionCues(const std::array<double, 6>& cues);

class CEmotionRecorder {
public:
    // The recorder's start for a style: (2, 114) without offset, (5, 307) as a recorder.
    void Reset(CEmotionStyle style);
    // One execution: the point moves towards the cues' projection by at most `step` per axis;
    // the output point (limited to 2..350 x 2..307 in the "Recorder" style).
    CEmotionPoint Follow(const std::array<double, 6>& cues, CEmotionStyle style, int step);
    CEmotionPoint Point() const { return {static_cast<int>(m_px), static_cast<int>(m_py)}; }

private:
    long long m_px = 0;
    long long m_py = 0;
};
