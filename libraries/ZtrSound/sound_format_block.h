// CSoundFormatBlock: the base of the sound blocks that carry the common format parameters
// (sampling frequency, bits per sample, channels, buffer size). A derived block declares the
// groups it shows, at IDs of its choosing, and passes every ID it does not handle itself to
// GetParam/SetParam here. CUnsupportedBlock marks a superseded block that stays registered.
#pragma once

#include <string>

#include "zontara/sdk/block.h"

// The library's about dialog, which every sound block shows.
inline constexpr UINT kSoundAboutDialog = 22000;

class CSoundFormatBlock : public CZtrBlock {
public:
    explicit CSoundFormatBlock(const CLSID* pCLSID);

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;

    DWORD GetBitsPerSample() const { return m_sixteenBits != 0 ? 16 : 8; }
    DWORD GetNumChannels() const { return m_stereo != 0 ? 2 : 1; }
    // 0 for a preset outside the table.
    DWORD GetSamplingFrequency() const;
    // Samples per buffer at `frequency`: a frame-rate preset gives a size only when it divides
    // the frequency exactly, else 0 (how a derived block learns that the combination is
    // impossible); the custom preset gives the custom size at any frequency.
    DWORD GetBufferSize(DWORD frequency) const;
    DWORD GetBufferSize() const { return GetBufferSize(GetSamplingFrequency()); }
    // Whole milliseconds, truncated, without forming samples × 1000 (which would overflow).
    // The caller refuses a zero frequency first.
    static DWORD SamplesToMilliseconds(DWORD samples, DWORD frequency);

protected:
    void AddSamplingFrequencyParams(int ID);
    void AddBitsPerSampleParam(int ID);
    void AddNumChannelsParam(int ID);
    // The frame-rate presets from `firstRate` on (0: 5 fps, 1: 10, 2: 25, 3: 30), then
    // "Custom..."; 25 fps is the default.
    void AddBufferSizeParams(int ID, int firstRate = 0);

    // The internal buffer size of the device blocks: a combo of "Same as external", 64 to 32768
    // samples and "Custom...", with the custom size enabled only for the last.
    static constexpr int kCustomInternalPreset = 11;
    void AddInternalSizeParams(int presetID, int customID);
    // E_FAIL with a severe error for a preset outside the combo.
    HRESULT SetInternalSizePreset(int value, int customID, int& preset);
    // Samples per device buffer; 0 for "Same as external".
    static DWORD InternalSizeOf(int preset, int customSize);

private:
    // Enables the custom parameter exactly for the custom preset and tells the host.
    void FollowPreset(int customID, bool custom);
    int CustomBufferPreset() const;

    int m_bufferPreset = 2;
    int m_customBufferSize = 1764;
    int m_firstRate = 0;
    int m_frequencyPreset = 0;
    int m_customFrequency = 44100;
    int m_sixteenBits = 1;
    int m_stereo = 1;
    // Where the derived block declared each group; -1: not declared, never matched.
    int m_frequencyID = -1;
    int m_customFrequencyID = -1;
    int m_bitsID = -1;
    int m_channelsID = -1;
    int m_bufferID = -1;
    int m_customBufferID = -1;
};

// A superseded block kept for old patches: it warns each time it is connected to the host.
class CUnsupportedBlock : public CSoundFormatBlock {
public:
    CUnsupportedBlock(const CLSID* pCLSID, const char* name)
        : CSoundFormatBlock(pCLSID), m_name(name) {}

protected:
    void OnConnectToManager() override;

private:
    std::string m_name;
};

// Samples per buffer for a clock of periodMicroseconds at frequency, rounded half up, and
// whether that many samples last exactly the period (else 0). Warns through `block` when the
// period is not whole milliseconds.
// `prefix` starts both messages (the device blocks name their class and operation).
DWORD ClockBufferSize(CZtrBlock& block, DWORD frequency, ULONGLONG periodMicroseconds,
                      const char* prefix = "");

// The superseded capture blocks' own format parameters, at IDs from `firstID` on: buffer size in
// milliseconds, number of buffers, sampling frequency in Hz, 8/16 bits and mono/stereo.
void AddOldCaptureParams(CZtrBlock& block, int firstID);
