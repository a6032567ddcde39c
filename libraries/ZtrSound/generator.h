// The current sound generator: Generator (active, paced by its polling period) and
// GeneratorExternalClock (passive, paced by a periodic clock whose period also sets the buffer
// size). One mono channel of silence, sine, square, constant or uniform noise; each waveform
// keeps its own three values, which the patch stores as the block's private data.
#pragma once

#include "sound_format_block.h"
#include "waveforms.h"
#include "zontara/datatypes/sound.h"

class CGenerator : public CSoundFormatBlock {
public:
    explicit CGenerator(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // CLSID, the two counts, then the values option by option.
    static constexpr DWORD kPrivateHeaderSize = 24;
    static constexpr DWORD kPrivateDataSize =
        kPrivateHeaderSize + 8 * ztr::sound::kValuesPerWaveform * ztr::sound::kNumWaveforms;

private:
    // Samples per buffer from the clock input's period; 0 after reporting why not.
    DWORD SamplesFromClock(DWORD frequency);
    void SetupSampledParams(DWORD frequency, DWORD samples);
    bool HasWaveform() const { return m_waveform >= 0 && m_waveform < ztr::sound::kNumWaveforms; }
    void NotifyValueParams();

    bool m_externalClock;
    int m_waveform = 0;
    double m_values[ztr::sound::kNumWaveforms][ztr::sound::kValuesPerWaveform]{};
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{1, 0, 0};
    double m_phase = 0.0;
    double m_period = 0.0;
    int m_waveformID;
    DWORD m_steps = 0;
    DWORD m_stepLength = 1;
};

// Relabels the three value parameters that follow waveformID for `waveform` (left as they are
// for a waveform outside the table), tells the host of them and shows the waveform's icon.
void ShowWaveform(CZtrBlock& block, int waveformID, int waveform);
// Declares "Waveform Type" at waveformID and the three "Unused" values after it.
void DeclareWaveformParams(CZtrBlock& block, int waveformID);
// "Invalid sampling freqency" or "Invalid number of samples" when the pair cannot make a
// buffer, else sets the output's init data (one channel); false after reporting a failure.
bool InitMonoOutput(CZtrBlock& block, DWORD frequency, DWORD samples,
                    ZTR_SOUNDBUFFER_INIT_DATA& initData);
