// The current sound generator: Generator (active, paced by its polling period) and
// GeneratorExternalClock (passive, paced by a periodic clock whose period also sets the buffer
// size). One mono channel of silence, sine, square, constant or uniform noise; each waveform
// keeps its own three values, which the patch stores as the block's private data.
#pragma once

#include "sound_clsids.h"
#include "sound_declared.h"
#include "waveforms.h"

namespace ztr::sound {

// The labels of the "Waveform Type" combo and the waveforms' icons, in table order.
inline constexpr ZtrList<const char*> kWaveformLabels =
    ZtrLabels<"Silence", "Sinusoidal", "Square wave", "Constant values", "Rand uniform",
              "Square wave (zero crossing)">;
inline constexpr ZtrList<DWORD> kWaveformIcons = ZtrIcons<28006, 22012, 28028, 28029, 28056, 28057>;
static_assert(kWaveformLabels.size() == kNumWaveforms && kWaveformIcons.size() == kNumWaveforms);

// "Waveform Type" at id and the three values after it, which ShowWaveform relabels for the
// waveform chosen. Block provides int Waveform() const, SetWaveform(int id, int),
// double WaveformValue(int id) const and SetWaveformValue(int id, double).
template <class Block>
constexpr ZtrParams<Block, 4> WaveformParams(int id) {
    constexpr DWORD kFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
    constexpr ZtrAccessors<&Block::WaveformValue, &Block::SetWaveformValue> kValue{};
    return {{ZtrParamDecl<Block>(id, "Waveform Type", ZTRP_COMBO_PARAM,
                                 ZtrAccessors<&Block::Waveform, &Block::SetWaveform>{}, kFlags)
                 .Options(kWaveformLabels),
             ZtrParamDecl<Block>(id + 1, "Unused", ZTRP_DOUBLE_PARAM, kValue, kFlags),
             ZtrParamDecl<Block>(id + 2, "Unused", ZTRP_DOUBLE_PARAM, kValue, kFlags),
             ZtrParamDecl<Block>(id + 3, "Unused", ZTRP_DOUBLE_PARAM, kValue, kFlags)}};
}

}  // namespace ztr::sound

class CGenerator : public CZtrDeclaredBlock<CGenerator, CSoundFormatBlock> {
public:
    static constexpr auto Declare() {
        using namespace ztr::sound;
        constexpr const char* kText =
            "Generates a waveform. The type of waveform may be choosen by means of the parameter "
            "'WaveForm Type'.\n"
            "Possible values are Silence, Sinusoidal, Square or Constant.\n"
            "If Silence is choosen, all the sound samples are zero.\n"
            "In the case that Sinusoidal is choosen, the generated sound stream is made of a "
            "sinusoidal signal (i.e. a tone), parametrized in frequency and phase.\n"
            "The Square option make the block generate a square waveform, parametrized in "
            "frequency, phase, and percentage of one. The waveform assumes values 0 or 1, and "
            "the percentage of the 1 value is expressed by means of the 'Perc' parameter, with a "
            "value spanning from 0 to 1.\n"
            "The constant option causes the block to generate a sound stream where all samples "
            "have the specified value.\n"
            "The rand generator generates random samples with uniform distribution in the range "
            "[Min;Max].\n"
            "Finally, the square (zero crossing) option acts as the square one, except that the "
            "range of the wave is [-1.0 1.0], thus the number of zero crosses is greater than "
            "zero.";
        return ZtrDeclareVariants(
            ZtrDeclare<CGenerator>(
                SoundMeta({.clsid = &CLSID_SoundGenerator,
                           .name = "Generator",
                           .company = "Kelvora",
                           .version = "2.2",
                           .libraries = "Sound.Input",
                           .icons = kWaveformIcons,
                           .description = kText,
                           .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, ZtrOutputs<1>{{SoundOutput("Sound stream")}},
                ZtrParamList<CGenerator>(SamplingFrequencyParams<CGenerator>(0),
                                         BufferSizeParams<CGenerator>(2),
                                         WaveformParams<CGenerator>(kWaveformID))),
            ZtrDeclare<CGenerator>(
                SoundMeta({.clsid = &CLSID_SoundGeneratorExternalClock,
                           .name = "GeneratorExternalClock",
                           .company = "Kelvora",
                           .version = "2.2.2",
                           .libraries = "Sound.Input",
                           .icons = kWaveformIcons,
                           .description = "Same as the Generator block, except that it has an "
                                          "auxiliary sync-in input."}),
                ZtrInputs<1>{{ClockInput("Clock")}}, ZtrOutputs<1>{{SoundOutput("Sound stream")}},
                ZtrParamList<CGenerator>(SamplingFrequencyParams<CGenerator>(0),
                                         WaveformParams<CGenerator>(kClockWaveformID))));
    }

    explicit CGenerator(const CLSID* pCLSID);

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    int Waveform() const { return m_waveform; }
    void SetWaveform(int id, int waveform);
    // The values of the waveform chosen; a waveform outside the table has none to keep.
    double WaveformValue(int id) const;
    void SetWaveformValue(int id, double value);

    // CLSID, the two counts, then the values option by option.
    static constexpr DWORD kPrivateHeaderSize = 24;
    static constexpr DWORD kPrivateDataSize =
        kPrivateHeaderSize + 8 * ztr::sound::kValuesPerWaveform * ztr::sound::kNumWaveforms;

private:
    static constexpr int kWaveformID = 4;
    static constexpr int kClockWaveformID = 2;

    bool ExternalClock() const { return Variant() == 1; }
    // Samples per buffer from the clock input's period; 0 after reporting why not.
    DWORD SamplesFromClock(DWORD frequency);
    void SetupSampledParams(DWORD frequency, DWORD samples);
    bool HasWaveform() const { return m_waveform >= 0 && m_waveform < ztr::sound::kNumWaveforms; }
    void NotifyValueParams();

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
// "Invalid sampling freqency" or "Invalid number of samples" when the pair cannot make a
// buffer, else sets the output's init data (one channel); false after reporting a failure.
bool InitMonoOutput(CZtrBlock& block, DWORD frequency, DWORD samples,
                    ZTR_SOUNDBUFFER_INIT_DATA& initData);
