// The scalar Generator: a scalar following a waveform of the host's time (constant, ramp,
// sawtooth, triangle, square, sine or uniform random numbers). "Generator" wakes itself every
// "Period"; "GeneratorSyncIn" outputs one value each time anything arrives on "Sync-in". The
// variant also moves the parameter IDs: "Generator" has "Period" first, so its "Type" is 1 and
// GeneratorSyncIn's is 0.
#pragma once

#include "math_block.h"
#include "random_sources.h"
#include "scalar_source.h"

class CScalarGenerator : public CZtrBlock {
public:
    enum Signal { kConstant, kRamp, kSawtooth, kTriangular, kSquare, kSine, kUniformRandom };

    explicit CScalarGenerator(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    // Parameter IDs after "Period" (which only "Generator" has), counted from "Type".
    enum { kTypeOffset, kSignalOffset, kFirstWaveOffset, kResetOffset = kFirstWaveOffset + 3 };

    int TypeID() const { return m_first + kTypeOffset; }
    int SignalID() const { return m_first + kSignalOffset; }
    int WaveID(int index) const { return m_first + kFirstWaveOffset + index; }
    int ResetID() const { return m_first + kResetOffset; }

    // Milliseconds since the start or the last reset, wrapping at 2^32.
    double Elapsed();
    // The time origin, the ramp's anchor and the sawtooth's state as a start leaves them.
    void Restart();
    // Labels, units and enabled states of the three waveform parameters, and the icon.
    void ShowSignal();
    HRESULT ExecuteRandom();

    const bool m_sync;
    const int m_first;
    int m_period = 100;
    int m_outputType = ztr::math::kRealOutput;
    int m_signal = kConstant;
    double m_wave[3] = {0.0, 0.0, 0.0};
    DWORD m_t0 = 0;
    double m_rampStart = 0.0;
    double m_rampCurrent = 0.0;
    bool m_warnOnce = true;
    ztr::math::CRotatingRandom m_random;
};
