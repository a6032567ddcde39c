// PhaseLock: the pins and parameters of a phase extractor for one channel. It extracts nothing:
// its output keeps the value it was created with, and it is left out of self-registration, so a
// user finds it only when it is registered on its own.
#include "sound_clsids.h"
#include "sound_declared.h"

namespace {

constexpr const char kPhaseLockDescription[] =
    "Extracts the phase of the specified channel of the input signal. The parameters are:\n"
    "Channel: specifies which of the input channels to keep into account.\n"
    "Min Frequency: specifies the minimum frequecy the will be used during execution.\n"
    "Frequency: specifies the frequency to look for.";

enum { kMinFrequency = 0, kChannel = 1, kFrequency = 2 };

class CPhaseLock : public CZtrDeclaredBlock<CPhaseLock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CPhaseLock>;
        return ZtrDeclare<CPhaseLock>(
            SoundMeta({.clsid = &CLSID_SoundPhaseLock,
                       .name = "PhaseLock",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .registered = false,
                       .description = kPhaseLockDescription}),
            ZtrInputs<1>{{SoundInput("Buffer")}}, ZtrOutputs<1>{{ScalarOutput("Phase")}},
            ZtrParams<CPhaseLock, 3>{
                {P(kMinFrequency, "Min Frequency", ZTRP_DOUBLE_PARAM, &CPhaseLock::m_minFrequency,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("Hz")
                     .Min(100),
                 P(kChannel, "Channel", ZTRP_INTEGER_PARAM, &CPhaseLock::m_channel, kSoundDesignRun)
                     .Min(0),
                 P(kFrequency, "Frequency", ZTRP_DOUBLE_PARAM, &CPhaseLock::m_frequency,
                   ZTRP_EXPORTED_FLAG | kSoundDesignRun)
                     .Unit("Hz")
                     .Min(100)
                     .Max(100000)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // The frequencies are kept in single precision.
    HRESULT OnParamChanged(int ID) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        if (ID == kMinFrequency) {
            m_minFrequency = static_cast<float>(m_minFrequency);
        } else if (ID == kFrequency) {
            m_frequency = static_cast<float>(m_frequency);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (SoundInputFormat(this) == nullptr) {
            return ZtrGetErrorCode();
        }
        DeclareRealScalarOutput(this);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        inputLock.Lock(0);
        CZtrOutputLock outputLock(this);
        outputLock.Lock(0);
        return S_OK;
    }

private:
    double m_minFrequency = 100.0;
    int m_channel = 0;
    double m_frequency = 440.0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundPhaseLock, CPhaseLock);
