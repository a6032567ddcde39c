// The note-by-note state of the note cues block: one frame of two profiles at a time, a note
// lasting while profile 1 is above profile 2. At each onset it reports the cues of the note that
// has just ended: inter-onset interval, articulation, onset level, highest level, attack
// velocity.
#pragma once

struct CNoteCueReport {
    double ioi = 0.0;  // ms
    double sndLevel = 0.0;
    double sndMax = 0.0;
    double art = 0.0;
    double attVel = 0.0;
    int detect = 0;
};

// What one frame did.
struct CNoteCueFrame {
    bool onset = false;    // a report was made (report holds it)
    bool publish = false;  // ... and it is one the outputs show
    bool outside = false;  // the frame was outside a note (DETECT goes to 0)
    CNoteCueReport report;
};

class CNoteCueTracker {
public:
    static constexpr long long kShortestIoi = 30;   // ms, exclusive
    static constexpr long long kLongestIoi = 5000;  // ms, exclusive

    void Start();
    CNoteCueFrame Frame(double p1, double p2, int stepMs);

private:
    bool m_inNote = false;
    bool m_firstFrame = false;
    long long m_noteFrames = 0;
    long long m_ioiFrames = 0;
    double m_onsetLevel = 0.0;
    double m_attackLevel = 0.0;
    double m_highestLevel = 0.0;
    double m_lastOutsideLevel = 0.0;
};
