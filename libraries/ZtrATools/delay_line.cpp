// DelayLine: delays channel 0 of its input by a number of samples or milliseconds and writes the
// delayed stream into every channel of its output. The samples that leave the end of one input
// buffer start the next output buffer.
#include <algorithm>
#include <vector>

#include "atools_block.h"
#include "atools_clsids.h"

namespace {

class CDelayLine : public CZtrDeclaredBlock<CDelayLine> {
public:
    enum Type { kSamples, kMilliseconds };

    static constexpr auto Declare() {
        return ZtrDeclare<CDelayLine>(
            AToolsMeta({.clsid = &CLSID_AToolsDelayLine,
                        .name = "DelayLine",
                        .company = "QARN-YLM",
                        .libraries = "Unsupported.Sound.ATools",
                        .icons = ZtrIcons<22008>,
                        .description = "Delays the input buffer"}),
            ZtrInputs<1>{{SoundInput("InBuffer", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{SoundOutput("OutBuffer")}},
            ZtrParams<CDelayLine, 2>{
                {ZtrParamDecl<CDelayLine>(0, "Value", ZTRP_INTEGER_PARAM, &CDelayLine::m_value,
                                          ZTRP_EXPORTED_FLAG | kAToolsDesignRun),
                 ZtrParamDecl<CDelayLine>(1, "Type", ZTRP_COMBO_PARAM, &CDelayLine::m_type,
                                          kAToolsDesignRun)
                     .Options(ZtrLabels<"Samples", "Milliseconds">)}});
    }

    explicit CDelayLine(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAToolsMaxInstances);
    }

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_format)) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        m_firstPass = true;
        m_assembly.assign(m_format.dwMaxNumSamples, 0.0f);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CSoundPinLocks pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        const DWORD delay = Delay();
        if (m_firstPass) {
            m_memory.assign(delay, 0.0f);
            m_firstPass = false;
        } else {
            // A delay changed while running keeps the newest samples it still has room for;
            // a longer one is filled with silence before them.
            Resize(delay);
        }
        const float* input = Samples(pins.Input(), 0);
        const DWORD n = m_format.dwMaxNumSamples;
        std::copy(m_memory.begin(), m_memory.end(), m_assembly.begin());
        std::copy(input + n - delay, input + n, m_memory.begin());
        std::copy(input, input + n - delay, m_assembly.begin() + delay);
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            std::copy(m_assembly.begin(), m_assembly.end(), Samples(pins.Out(), c));
        }
        return S_OK;
    }

private:
    // The delay in samples, held to one input buffer: the memory carries at most one buffer over.
    DWORD Delay() {
        long long delay = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            // Milliseconds times the frequency wrap in 32 bits, as the integer arithmetic of the
            // patch's values does everywhere.
            delay =
                m_type == kMilliseconds
                    ? static_cast<int>(static_cast<DWORD>(m_value) * m_format.dwSamplingFrequency) /
                          1000
                    : m_value;
        }
        return static_cast<DWORD>(
            std::clamp<long long>(delay, 0, static_cast<long long>(m_format.dwMaxNumSamples)));
    }

    void Resize(DWORD delay) {
        const DWORD held = static_cast<DWORD>(m_memory.size());
        if (delay < held) {
            m_memory.erase(m_memory.begin(), m_memory.begin() + (held - delay));
        } else if (delay > held) {
            m_memory.insert(m_memory.begin(), delay - held, 0.0f);
        }
    }

    int m_value = 0;
    int m_type = kSamples;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    bool m_firstPass = true;
    std::vector<float> m_memory;
    std::vector<float> m_assembly;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsDelayLine, CDelayLine);
