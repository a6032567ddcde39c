// XLowPass: low-pass filters every channel with a cascade of identical first-order sections whose
// cut-off is given in hertz. A silent buffer restarts the memory of every section, and so does a
// change of its parameters while the patch is locked.
#include <new>
#include <vector>

#include "atools_block.h"
#include "atools_clsids.h"
#include "low_pass_cascade.h"
#include "spl_block.h"

namespace {

class CXLowPass : public CZtrDeclaredBlock<CXLowPass, SPLBlock> {
public:
    enum Param { kCutOff, kSections, kReset };

    static constexpr auto Declare() {
        return ZtrDeclare<CXLowPass>(
            AToolsMeta({.clsid = &CLSID_AToolsXLowPass,
                        .name = "XLowPass",
                        .company = "YLM-QARN",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22003>,
                        .description = "1st order IIR Filter"}),
            ZtrInputs<1>{{SoundInput("InBuff", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{SoundOutput("OutBuff")}},
            ZtrParams<CXLowPass, 3>{
                {ZtrParamDecl<CXLowPass>(kCutOff, "fc", ZTRP_DOUBLE_PARAM, &CXLowPass::m_cutOff,
                                         ZTRP_EXPORTED_FLAG | kAToolsDesignRun)
                     .Min(0.0),
                 ZtrParamDecl<CXLowPass>(kSections, "NFilter", ZTRP_INTEGER_PARAM,
                                         &CXLowPass::m_sections, kAToolsDesignRun)
                     .Min(1),
                 ZtrParamDecl<CXLowPass>(kReset, "Reset", ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        bool sectionsChanged = false;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            // The cut-off is a single-precision value; reading it back shows what is used.
            m_cutOff = static_cast<float>(m_cutOff);
            if (m_sections < 1) {
                m_sections = 1;
            }
            sectionsChanged = m_sections != m_cascade.Sections();
        }
        // Locked patches only: the scheduler thread is the one setting the value then.
        if (IsConnectedToScheduler() && (ID != kSections || sectionsChanged)) {
            CSPLErrorGuard guard(this);
            BuildStates();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        if (!ReadSoundFormat(this, 0, &m_format)) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        if (!Allocate(m_scratch0)) {
            PrintError("Failed to allocate internal buffer (1)\n");
            return E_FAIL;
        }
        if (!Allocate(m_scratch1)) {
            PrintError("Failed to allocate internal buffer (2)\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CSPLErrorGuard guard(this);
        BuildStates();
        return S_OK;
    }
    STDMETHOD(Stop)() override {
        m_cascade.Clear();
        return S_OK;
    }
    STDMETHOD(OnActivationChange)(BOOL bActive) override {
        if (bActive != FALSE) {
            CSPLErrorGuard guard(this);
            BuildStates();
        } else {
            m_cascade.Clear();
        }
        return S_OK;
    }
    STDMETHOD(Done)() override {
        m_scratch0 = {};
        m_scratch1 = {};
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        const CSoundPinLocks pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        if (!m_cascade.Built()) {
            BuildStates();
        }
        const DWORD n = m_format.dwMaxNumSamples;
        for (DWORD c = 0; c < m_format.dwNumChannels && m_cascade.Built(); ++c) {
            const float* in = Samples(pins.Input(), c);
            float* out = Samples(pins.Out(), c);
            if (ztr::atools::NormIsZero(in, n) || m_coefficients.b0 == 0.0f) {
                std::fill(out, out + n, 0.0f);
                // Silence restarts every section of every channel, once.
                if (!m_fresh) {
                    BuildStates();
                }
            } else {
                m_fresh = false;
                m_cascade.Filter(c, in, out, m_scratch0.data(), m_scratch1.data(), n);
            }
        }
        return S_OK;
    }

private:
    // Every section of every channel from zero memory, with the coefficients of the parameters.
    void BuildStates() {
        int sections = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_coefficients =
                ztr::atools::LowPassFor(static_cast<float>(m_cutOff), m_format.dwSamplingFrequency);
            sections = m_sections;
        }
        try {
            m_cascade.Build(m_coefficients, sections, m_format.dwNumChannels);
        } catch (const std::bad_alloc&) {
            m_cascade.Clear();
            RaiseSPLError(kStatusNoMemory, "Memory allocation failure");
            return;
        }
        m_fresh = true;
    }

    bool Allocate(std::vector<float>& scratch) {
        try {
            scratch.assign(m_format.dwMaxNumSamples, 0.0f);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    double m_cutOff = 2000.0;
    int m_sections = 1;
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    ztr::atools::LowPassCoefficients m_coefficients;
    ztr::atools::LowPassCascade m_cascade;
    bool m_fresh = false;
    std::vector<float> m_scratch0;
    std::vector<float> m_scratch1;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsXLowPass, CXLowPass);
