// CSoundFormatBlock: the base of the sound blocks that carry the common format parameters
// (sampling frequency, bits per sample, channels, buffer size, the devices' internal buffer size).
// It declares each as a group that a declared block splices into its parameters (ZtrParamList)
// at ids of its choosing; the group's accessors learn those ids when they are called.
#pragma once

#include "zontara/sdk/block.h"
#include "zontara/sdk/declared_params.h"

// The library's about dialog, which every sound block shows.
inline constexpr UINT kSoundAboutDialog = 22000;

// A declaration's metadata with the sound libraries' about dialog.
constexpr ZtrBlockMeta SoundMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kSoundAboutDialog;
    return meta;
}

class CSoundFormatBlock : public CZtrBlock {
public:
    explicit CSoundFormatBlock(const CLSID* pCLSID);

    // "Sampling frequency" at id (44100 Hz, 48000 Hz, custom) and "Custom sampl. frequency",
    // enabled only for the custom preset, at id + 1.
    template <class Block>
    static constexpr ZtrParams<Block, 2> SamplingFrequencyParams(int id) {
        return {{ZtrParamDecl<Block>(id, "Sampling frequency", ZTRP_COMBO_PARAM,
                                     ZtrAccessors<&CSoundFormatBlock::FrequencyPreset,
                                                  &CSoundFormatBlock::SetFrequencyPreset>{},
                                     ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"44100 Hz", "48000 Hz",
                                        "Custom... (use 'Custom sampl. frequency')">),
                 ZtrParamDecl<Block>(id + 1, "Custom sampl. frequency", ZTRP_INTEGER_PARAM,
                                     &CSoundFormatBlock::m_customFrequency,
                                     ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                     .Unit("Hz")
                     .Min(100)
                     .Max(200000)}};
    }
    template <class Block>
    static constexpr ZtrParams<Block, 1> BitsPerSampleParam(int id) {
        return {{ZtrParamDecl<Block>(id, "Bits per sample", ZTRP_COMBO_PARAM,
                                     &CSoundFormatBlock::m_sixteenBits, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"8 bits", "16 bits">)}};
    }
    template <class Block>
    static constexpr ZtrParams<Block, 1> NumChannelsParam(int id) {
        return {{ZtrParamDecl<Block>(id, "Num of channels", ZTRP_COMBO_PARAM,
                                     &CSoundFormatBlock::m_stereo, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Mono", "Stereo">)}};
    }
    // "Buffer size" at id: the frame-rate presets from FirstRate on (0: 5 fps, 1: 10, 2: 25,
    // 3: 30), then "Custom..."; "Custom buffer size", enabled only for the custom preset, at
    // id + 1. A block whose presets start past 5 fps calls StartFrameRatesAt(FirstRate) in its
    // constructor.
    template <class Block, int FirstRate = 0>
    static constexpr ZtrParams<Block, 2> BufferSizeParams(int id) {
        return {{ZtrParamDecl<Block>(id, "Buffer size", ZTRP_COMBO_PARAM,
                                     ZtrAccessors<&CSoundFormatBlock::BufferPreset,
                                                  &CSoundFormatBlock::SetBufferPreset>{},
                                     ZTRP_DESIGNTIME_FLAG)
                     .Options(FrameRateLabels<FirstRate>()),
                 ZtrParamDecl<Block>(id + 1, "Custom buffer size", ZTRP_INTEGER_PARAM,
                                     &CSoundFormatBlock::m_customBufferSize,
                                     ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                     .Unit("sample")
                     .Min(1)}};
    }
    // The device blocks' "Internal Buffer Size" at id: "Same as external", 64 to 32768 samples
    // and "Custom..."; "Custom internal buffer size", enabled only for the last, at id + 1.
    template <class Block>
    static constexpr ZtrParams<Block, 2> InternalSizeParams(int id) {
        return {
            {ZtrParamDecl<Block>(id, "Internal Buffer Size", ZTRP_COMBO_PARAM,
                                 ZtrAccessors<&CSoundFormatBlock::InternalPreset,
                                              &CSoundFormatBlock::SetInternalPreset>{},
                                 ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"Same as external", "64 samples", "128 samples", "256 samples",
                                    "512 samples", "1024 samples", "2048 samples", "4096 samples",
                                    "8192 samples", "16384 samples", "32768 samples", "Custom...">),
             ZtrParamDecl<Block>(id + 1, "Custom internal buffer size", ZTRP_INTEGER_PARAM,
                                 &CSoundFormatBlock::m_customInternalSize,
                                 ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                 .Unit("samples")
                 .Min(1)}};
    }

    // The groups' accessors, which the declarations name.
    int FrequencyPreset() const { return m_frequencyPreset; }
    void SetFrequencyPreset(int id, int value);
    int BufferPreset() const { return m_bufferPreset; }
    void SetBufferPreset(int id, int value);
    int InternalPreset() const { return m_internalPreset; }
    // E_FAIL with a severe error for a preset outside the combo.
    HRESULT SetInternalPreset(int id, int value);

    DWORD GetBitsPerSample() const { return m_sixteenBits != 0 ? 16 : 8; }
    DWORD GetNumChannels() const { return m_stereo != 0 ? 2 : 1; }
    // 0 for a preset outside the table.
    DWORD GetSamplingFrequency() const;
    // Samples per buffer at `frequency`: a frame-rate preset gives a size only when it divides
    // the frequency exactly, else 0 (how a derived block learns that the combination is
    // impossible); the custom preset gives the custom size at any frequency.
    DWORD GetBufferSize(DWORD frequency) const;
    DWORD GetBufferSize() const { return GetBufferSize(GetSamplingFrequency()); }
    // Samples per device buffer; 0 for "Same as external" (the preset, then, is 0 too).
    DWORD GetInternalSize() const;
    // Whole milliseconds, truncated, without forming samples × 1000 (which would overflow).
    // The caller refuses a zero frequency first.
    static DWORD SamplesToMilliseconds(DWORD samples, DWORD frequency);

protected:
    // The buffer size group for a block that builds its parameters itself (their ids follow a
    // parameter), with its values moved by hand: SetBufferSizeParam and GetBufferSizeParam answer
    // E_FAIL for an id outside the group at firstID.
    void AddBufferSizeParams(int firstID);
    HRESULT SetBufferSizeParam(int firstID, int ID, int value);
    HRESULT GetBufferSizeParam(int firstID, int ID, int& value) const;

    // After "Num of channels" changes: mono has one channel index, which the left one names, and
    // the right one is off.
    void ShowChannelIndexes(int leftID, int rightID);

    // The frame-rate presets of "Buffer size" start at firstRate (see BufferSizeParams); the
    // preset is 25 fps until a value is set.
    void StartFrameRatesAt(int firstRate);

private:
    static constexpr int kFrameRates = 4;
    template <int FirstRate>
    static constexpr ZtrList<const char*> FrameRateLabels() {
        static_assert(FirstRate == 0 || FirstRate == 2, "declare the labels of this first rate");
        if constexpr (FirstRate == 0) {
            return ZtrLabels<
                "5 fps (8820@44100Hz, 9600@48000Hz)", "10 fps (4410@44100Hz, 4800@48000Hz)",
                "25 fps (1764@44100Hz, 1920@48000Hz)", "30 fps (1470@44100Hz, 1600@48000Hz)",
                "Custom... (use 'Custom buffer size')">;
        } else {
            return ZtrLabels<"25 fps (1764@44100Hz, 1920@48000Hz)",
                             "30 fps (1470@44100Hz, 1600@48000Hz)",
                             "Custom... (use 'Custom buffer size')">;
        }
    }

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
    int m_internalPreset = 0;
    int m_customInternalSize = 4096;
};

// A device block's "Device" combo at id, whose labels the block adds from its device list. Block
// provides int Device() const and HRESULT SetDevice(int).
template <class Block>
constexpr ZtrParamDecl<Block> DeviceParam(int id) {
    return {id, "Device", ZTRP_COMBO_PARAM, ZtrAccessors<&Block::Device, &Block::SetDevice>{},
            ZTRP_DESIGNTIME_FLAG};
}

// Stores `value` in `device` when it names one of `count` devices; else a severe error and E_FAIL.
HRESULT ChooseDevice(CZtrBlock& block, int value, int count, int& device);

// Samples per buffer for a clock of periodMicroseconds at frequency, rounded half up, and
// whether that many samples last exactly the period (else 0). Warns through `block` when the
// period is not whole milliseconds.
// `prefix` starts both messages (the device blocks name their class and operation).
DWORD ClockBufferSize(CZtrBlock& block, DWORD frequency, ULONGLONG periodMicroseconds,
                      const char* prefix = "");

// The superseded capture blocks' own format parameters, at ids from firstID on: buffer size in
// milliseconds, number of buffers, sampling frequency in Hz, 8/16 bits and mono/stereo. Block
// provides int CaptureValue(int id) and void SetCaptureValue(int id, int value).
template <class Block>
constexpr ZtrParams<Block, 5> OldCaptureParams(int firstID) {
    using P = ZtrParamDecl<Block>;
    constexpr ZtrAccessors<&Block::CaptureValue, &Block::SetCaptureValue> kValue{};
    return {{P(firstID, "Buffer size", ZTRP_INTEGER_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Unit("ms")
                 .Min(1),
             P(firstID + 1, "Num buffers", ZTRP_INTEGER_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Min(1)
                 .Max(100),
             P(firstID + 2, "Sampling frequency", ZTRP_INTEGER_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Unit("Hz")
                 .Min(100)
                 .Max(200000),
             P(firstID + 3, "Bits per sample", ZTRP_COMBO_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"8 bits", "16 bits">),
             P(firstID + 4, "Num of channels", ZTRP_COMBO_PARAM, kValue, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"Mono", "Stereo">)}};
}
