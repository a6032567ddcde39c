// SPL_Tone and SPL_ToneExternalClock: a mono sinusoid of a frequency given as a fraction of the
// sampling rate, one buffer per wake-up. SPL_Tone wakes itself every buffer's duration;
// SPL_ToneExternalClock runs on the ticks of a periodic clock and sizes its buffer from the
// clock's period. One class, whose pins and parameters follow the class id.
#include <numbers>

#include "sound_analysis_block.h"
#include "sound_analysis_clsids.h"
#include "spl/tone.h"
#include "zontara/datatypes/clock_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr int kCustomFrequencyChoice = 2;
constexpr int kCustomBufferChoice = 4;

class CTone : public CZtrDeclaredBlock<CTone, SPLBlock> {
public:
    // Parameter ids; the external-clock variant has no buffer-size pair and so numbers the tone
    // parameters from 2.
    enum Param { kFrequencyChoice, kCustomFrequency, kBufferChoice, kCustomBuffer };

    template <std::size_t N>
    using Params = ZtrParams<CTone, N>;

    static constexpr Params<2> FrequencyParams() {
        return {{ZtrParamDecl<CTone>(kFrequencyChoice, "Sampling frequency", ZTRP_COMBO_PARAM,
                                     &CTone::m_frequencyChoice, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"44100 Hz", "48000 Hz",
                                        "Custom... (use 'Custom sampl. frequency')">),
                 ZtrParamDecl<CTone>(kCustomFrequency, "Custom sampl. frequency",
                                     ZTRP_INTEGER_PARAM, &CTone::m_customFrequency,
                                     ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                     .Unit("Hz")
                     .Min(100)
                     .Max(200000)}};
    }
    static constexpr Params<2> BufferParams() {
        return {
            {ZtrParamDecl<CTone>(kBufferChoice, "Buffer size", ZTRP_COMBO_PARAM,
                                 &CTone::m_bufferChoice, ZTRP_DESIGNTIME_FLAG)
                 .Options(ZtrLabels<"5 fps (8820@44100Hz, 9600@48000Hz)",
                                    "10 fps (4410@44100Hz, 4800@48000Hz)",
                                    "25 fps (1764@44100Hz, 1920@48000Hz)",
                                    "30 fps (1470@44100Hz, 1600@48000Hz)",
                                    "Custom... (use 'Custom buffer size')">),
             ZtrParamDecl<CTone>(kCustomBuffer, "Custom buffer size", ZTRP_INTEGER_PARAM,
                                 &CTone::m_customBuffer, ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                 .Unit("sample")
                 .Min(1)}};
    }
    // "Frequency factor", "Phase" and "Amplitude" from `id` on.
    static constexpr Params<3> ToneParams(int id) {
        return {{ZtrParamDecl<CTone>(id, "Frequency factor", ZTRP_DOUBLE_PARAM,
                                     &CTone::m_frequencyFactor, ZTRP_DESIGNTIME_FLAG)
                     .Unit("Hz")
                     .Min(0.0)
                     .Max(0.5),
                 ZtrParamDecl<CTone>(id + 1, "Phase", ZTRP_DOUBLE_PARAM, &CTone::m_phase,
                                     ZTRP_DESIGNTIME_FLAG)
                     .Unit("Rad")
                     .Min(0.0)
                     .Max(2 * std::numbers::pi),
                 ZtrParamDecl<CTone>(id + 2, "Amplitude", ZTRP_DOUBLE_PARAM, &CTone::m_amplitude,
                                     ZTRP_DESIGNTIME_FLAG)
                     .Unit("[0.0-1.0]")
                     .Min(0.0)
                     .Max(1.0)}};
    }

    static constexpr auto Declare() {
        constexpr ZtrBlockMeta tone = AnalysisMeta(
            {.clsid = &CLSID_SoundAnalysisSPLTone,
             .name = "SPL_Tone",
             .company = "Kelvora",
             .version = "2.2",
             .libraries = "Sound.Input",
             .icons = ZtrIcons<22012>,
             .description =
                 "Generates a tone, basing on the Intel SPL functions.\nDifferently from the "
                 "Generator block (when used for tone generation), all the parameters are design "
                 "time only.\nThe frequency factor parameter specifies the frequency of the tone "
                 "relative to the sampling frequency. It must be between 0.0 and 0.5."},
            kLaboratoryAboutDialog);
        ZtrBlockMeta timed = tone;
        timed.execution = ZtrExecution::ActivePolling;
        ZtrBlockMeta clocked =
            ZtrVariantMeta(tone, &CLSID_SoundAnalysisSPLToneExternalClock, "SPL_ToneExternalClock");
        clocked.version = "2.2.2";
        constexpr ZtrOutputDecl kStream = SoundOutput("Sound stream");
        return ZtrDeclareVariants(
            ZtrDeclare<CTone>(
                timed, ZtrInputs<0>{}, ZtrOutputs<1>{{kStream}},
                ZtrParamList<CTone>(FrequencyParams(), BufferParams(), ToneParams(4))),
            ZtrDeclare<CTone>(clocked, ZtrInputs<1>{{ClockInput("Clock")}},
                              ZtrOutputs<1>{{kStream}},
                              ZtrParamList<CTone>(FrequencyParams(), ToneParams(2))));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // A choice of "Custom..." enables its custom value.
    HRESULT OnParamChanged(int ID) {
        if (ID == kFrequencyChoice) {
            FollowChoice(kCustomFrequency, m_frequencyChoice == kCustomFrequencyChoice);
        } else if (ID == kBufferChoice && !Clocked()) {
            FollowChoice(kCustomBuffer, m_bufferChoice == kCustomBufferChoice);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        const DWORD rate = SamplingFrequency();
        DWORD samples = 0;
        if (Clocked()) {
            if (!ClockedSamples(rate, &samples)) {
                return E_FAIL;
            }
        } else {
            samples = BufferSamples(rate);
            if (rate != 0) {
                SetPollingTime(samples / rate * 1000 + samples % rate * 1000 / rate);
            }
        }
        if (rate == 0) {
            PrintError("Invalid sampling freqency\n");
            return E_FAIL;
        }
        if (samples == 0) {
            PrintError("Invalid number of samples\n");
            return E_FAIL;
        }
        m_format = {1, samples, rate};
        SetOutputInitData(0, &m_format);
        if (FAILED(ZtrGetErrorCode())) {
            PrintError("Failed to initialize the output data.\n");
            return E_FAIL;
        }
        ztr::sdk::CParamLockGuard lock(ParamLock());
        nspsToneInit(static_cast<float>(m_frequencyFactor), static_cast<float>(m_phase),
                     static_cast<float>(m_amplitude), &m_tone);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        CZtrOutputLock out(this);
        float* samples = Samples(out.Lock<IDTSoundBuffer>(0), 0);
        if (samples == nullptr) {
            return E_FAIL;
        }
        nspsbTone(&m_tone, samples, static_cast<int>(m_format.dwMaxNumSamples));
        return S_OK;
    }

private:
    bool Clocked() const { return Variant() == 1; }

    void FollowChoice(int customID, bool custom) {
        // A block being loaded from a patch is not connected yet: the editor reads the enabled
        // states when it connects.
        if (IsConnectedToManager()) {
            EnableParam(customID, custom ? TRUE : FALSE);
            NotifyParamChange(customID);
        }
    }

    DWORD SamplingFrequency() {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        switch (m_frequencyChoice) {
            case 0:
                return 44100;
            case 1:
                return 48000;
            case kCustomFrequencyChoice:
                return static_cast<DWORD>(m_customFrequency);
            default:
                return 0;
        }
    }

    // Samples per buffer of the frame-rate choice, when the rate divides evenly; else 0.
    DWORD BufferSamples(DWORD rate) {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        static constexpr DWORD kFramesPerSecond[] = {5, 10, 25, 30};
        if (m_bufferChoice >= 0 && m_bufferChoice < kCustomBufferChoice) {
            const DWORD fps = kFramesPerSecond[m_bufferChoice];
            return rate % fps == 0 ? rate / fps : 0;
        }
        return m_bufferChoice == kCustomBufferChoice ? static_cast<DWORD>(m_customBuffer) : 0;
    }

    // The samples of one clock period, rounded; false when the clock has no format, or when no
    // whole number of samples lasts the period.
    bool ClockedSamples(DWORD rate, DWORD* samples) {
        ZTR_PERIODICCLOCK_INIT_DATA clock{};
        if (!ReadClockFormat(this, 0, &clock)) {
            PrintError("CTone::Init -- Cannot access input init data (clock input)\n");
            return false;
        }
        if (rate == 0) {
            *samples = 0;
            return true;
        }
        const ULONGLONG period = clock.m_uPeriod;
        const ULONGLONG product = period * rate;
        ULONGLONG count = product / 1000000;
        if (product % 1000000 >= 500000) {
            ++count;
        }
        if (count * 1000000 / rate != period) {
            PrintError("Unable to compute the required buffer size\n");
            return false;
        }
        if (period % 1000 != 0) {
            PrintWarning(
                "The clock period (%llu microsecs) is not an integer number of "
                "milliseconds.\nThe computed buffer size is not guaranteed to be exact\n",
                static_cast<unsigned long long>(period));
        }
        *samples = static_cast<DWORD>(count);
        return true;
    }

    // Parameters.
    int m_frequencyChoice = 0;
    int m_customFrequency = 44100;
    int m_bufferChoice = 2;
    int m_customBuffer = 1764;
    // Kept as given; the tone is made from their single-precision values.
    double m_frequencyFactor = 0.1;
    double m_phase = 0.0;
    double m_amplitude = 1.0;

    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    NSPToneState m_tone;
};

}  // namespace

ZTR_DECLARED_VARIANT(SoundAnalysisSPLTone, CTone);
ZTR_DECLARED_VARIANT(SoundAnalysisSPLToneExternalClock, CTone);
