// CAdsr: one attack-decay-sustain-release envelope, stepped once per frame. Levels move by a fixed
// increment per frame and snap to the stage's target when the remaining gap is at most one
// increment.
#pragma once

class CAdsr {
public:
    enum State { kIdle, kAttack, kDecay, kSustain, kRelease };

    // The frame period in ms.
    void SetFrame(int frame) { m_frame = frame; }

    // Starts a note: from `start` (only when the level is 0) up to `peak` in `attackTime` ms,
    // then down to `sustain` in `decayTime` ms. A time of 0 or less skips its stage.
    void NoteOn(double start, double attackTime, double peak, double decayTime, double sustain);
    // Ends a note: to `releaseLevel` in `releaseTime` ms, then idle; below 1 ms, idle at once.
    void NoteOff(double releaseTime, double releaseLevel);

    // Advances one frame; the level or the state after it.
    double Step();
    int StepState();

    double Level() const { return m_level; }
    int State() const { return m_state; }

private:
    int m_state = kIdle;
    int m_frame = 0;
    double m_releaseElapsed = 0.0;
    double m_releaseTime = 0.0;
    double m_level = 0.0;
    double m_startLevel = 0.0;
    double m_peakLevel = 0.0;
    double m_sustainLevel = 0.0;
    double m_releaseLevel = 0.0;
    double m_attackIncrement = 0.0;
    double m_decayIncrement = 0.0;
    double m_releaseIncrement = 0.0;
    bool m_decayAtOnce = false;  // no decay time: the decay ends at its first step
};
