#include "adsr.h"

#include <cmath>

void CAdsr::NoteOn(double start, double attackTime, double peak, double decayTime, double sustain) {
    m_startLevel = start;
    m_peakLevel = peak;
    m_sustainLevel = sustain;
    m_decayAtOnce = decayTime <= 0;
    m_decayIncrement = m_decayAtOnce ? 0.0 : m_frame * (sustain - peak) / decayTime;
    if (attackTime > 0) {
        m_state = kAttack;
        if (m_level == 0.0) {
            m_level = start;
        }
        m_attackIncrement = m_frame * (peak - m_level) / attackTime;
        if (m_attackIncrement == 0.0) {
            m_level = peak;
            m_state = kDecay;
            if (m_decayIncrement == 0.0) {
                m_level = sustain;
                m_state = kSustain;
            }
        }
    } else if (!m_decayAtOnce) {
        m_level = peak;
        m_state = kDecay;
        m_attackIncrement = 0.0;
    } else {
        m_level = sustain;
        m_state = kSustain;
        m_attackIncrement = 0.0;
        m_decayIncrement = 0.0;
    }
}

void CAdsr::NoteOff(double releaseTime, double releaseLevel) {
    if (releaseTime < 1) {
        m_state = kIdle;
        m_releaseIncrement = 0.0;
        return;
    }
    m_releaseTime = releaseTime;
    m_releaseElapsed = 0.0;
    m_state = kRelease;
    m_releaseLevel = releaseLevel;
    m_releaseIncrement = m_frame * (releaseLevel - m_level) / releaseTime;
}

double CAdsr::Step() {
    switch (m_state) {
        case kAttack:
            m_level += m_attackIncrement;
            if (std::fabs(m_attackIncrement) >= std::fabs(m_level - m_peakLevel)) {
                m_level = m_peakLevel;
                m_state = kDecay;
            }
            break;
        case kDecay:
            m_level += m_decayIncrement;
            if (m_decayAtOnce ||
                std::fabs(m_decayIncrement) >= std::fabs(m_level - m_sustainLevel)) {
                m_level = m_sustainLevel;
                m_state = kSustain;
            }
            break;
        case kSustain:
            break;
        case kRelease:
            m_level += m_releaseIncrement;
            m_releaseElapsed += m_frame;
            if (m_releaseElapsed >= m_releaseTime) {
                m_level = m_releaseLevel;
                m_state = kIdle;
                m_releaseElapsed = 0.0;
                m_releaseTime = 0.0;
            }
            break;
        default:
            m_level = 0.0;
            break;
    }
    return m_level;
}

int CAdsr::StepState() {
    Step();
    return m_state;
}
