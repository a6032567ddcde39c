// SoundDiff: adds, subtracts, multiplies or divides two sound buffers of the same size, sample by
// sample; a division by a zero sample gives 0.
#include "atools_block.h"
#include "atools_clsids.h"

namespace {

class CSoundDiff : public CZtrDeclaredBlock<CSoundDiff> {
public:
    enum Operation { kAdd, kSubtract, kMultiply, kDivide };

    static constexpr auto Declare() {
        return ZtrDeclare<CSoundDiff>(
            AToolsMeta({.clsid = &CLSID_AToolsSoundDiff,
                        .name = "SoundDiff",
                        .company = "YLM",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<22005>,
                        .description = "Calculates different operations between 2 sound buffers."}),
            ZtrInputs<2>{{SoundInput("InBuff1", ZTRIF_REQUIRED_INITIALIZATION),
                          SoundInput("InBuff2", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{SoundOutput("OutBuff")}},
            ZtrParams<CSoundDiff, 1>{
                {ZtrParamDecl<CSoundDiff>(0, "Operations", ZTRP_COMBO_PARAM,
                                          &CSoundDiff::m_operation, kAToolsDesignRun)
                     .Options(ZtrLabels<"+", "-", "*", "/">)}});
    }

    explicit CSoundDiff(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAToolsMaxInstances);
    }

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_first) || !ReadSoundFormat(this, 1, &m_second)) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_first);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock firstLock(this);
        CZtrInputLock secondLock(this);
        CZtrOutputLock outputLock(this);
        IDTSoundBuffer* a = firstLock.Lock<IDTSoundBuffer>(0);
        IDTSoundBuffer* b = secondLock.Lock<IDTSoundBuffer>(1);
        IDTSoundBuffer* out = outputLock.Lock<IDTSoundBuffer>(0);
        if (a == nullptr || b == nullptr || out == nullptr ||
            m_first.dwNumChannels != m_second.dwNumChannels ||
            m_first.dwMaxNumSamples != m_second.dwMaxNumSamples) {
            return E_FAIL;
        }
        int operation = kSubtract;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            operation = m_operation;
        }
        for (DWORD c = 0; c < m_first.dwNumChannels; ++c) {
            Combine(operation, Samples(a, c), Samples(b, c), Samples(out, c),
                    m_first.dwMaxNumSamples);
        }
        return S_OK;
    }

private:
    // An operation outside the four leaves the output as it was.
    static void Combine(int operation, const float* a, const float* b, float* out, DWORD n) {
        switch (operation) {
            case kAdd:
                for (DWORD i = 0; i < n; ++i)
                    out[i] = a[i] + b[i];
                break;
            case kSubtract:
                for (DWORD i = 0; i < n; ++i)
                    out[i] = a[i] - b[i];
                break;
            case kMultiply:
                for (DWORD i = 0; i < n; ++i)
                    out[i] = a[i] * b[i];
                break;
            case kDivide:
                for (DWORD i = 0; i < n; ++i)
                    out[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
                break;
            default:
                break;
        }
    }

    int m_operation = kSubtract;
    ZTR_SOUNDBUFFER_INIT_DATA m_first{};
    ZTR_SOUNDBUFFER_INIT_DATA m_second{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsSoundDiff, CSoundDiff);
