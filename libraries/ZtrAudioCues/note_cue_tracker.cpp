#include "note_cue_tracker.h"

void CNoteCueTracker::Start() {
    *this = CNoteCueTracker{};
}

CNoteCueFrame CNoteCueTracker::Frame(double p1, double p2, int stepMs) {
    CNoteCueFrame frame;
    if (p1 > p2 && m_inNote) {
        ++m_noteFrames;
        ++m_ioiFrames;
        if (m_firstFrame) {
            m_attackLevel = p1;
            m_firstFrame = false;
        }
        if (p1 > m_highestLevel) {
            m_highestLevel = p1;
        }
    }
    if (p1 > p2 && !m_inNote) {
        m_inNote = true;
        m_firstFrame = true;
        // In 64 bits: frame counts of a long run times the step stay exact.
        const long long noteTime = m_noteFrames * stepMs;
        const long long ioiTime = m_ioiFrames * stepMs;
        CNoteCueReport& report = frame.report;
        report.ioi = static_cast<double>(ioiTime);
        report.sndLevel = m_onsetLevel;
        report.sndMax = m_highestLevel;
        // The first onset after Start has no interval to measure the note against (0 / 0): its
        // articulation is 0, so no cue file ever holds a "nan".
        report.art =
            ioiTime > 0 ? static_cast<double>(noteTime) / static_cast<double>(ioiTime) : 0.0;
        report.attVel = (m_attackLevel - m_lastOutsideLevel) * 1000.0 / 2.0;
        report.detect = 1;
        frame.onset = true;
        frame.publish = noteTime > 0 && ioiTime > kShortestIoi && ioiTime < kLongestIoi;
        m_noteFrames = 0;
        m_ioiFrames = 0;
        m_highestLevel = 0.0;
    }
    if (p1 > p2 && m_firstFrame) {
        m_onsetLevel = p1;
    }
    if (p1 <= p2) {
        m_inNote = false;
        ++m_ioiFrames;
        frame.outside = true;
        m_lastOutsideLevel = p1;
    }
    return frame;
}
