// A passive block with a factor and a mode, one input and one output of any datatype.
#include <new>

#include "sample_blocks.h"
#include "sample_ids.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/block.h"

namespace {

class CSampleGain : public CZtrBlock {
public:
    explicit CSampleGain(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetBlockDescription("Scales its input");
        SetPassive();
        SetParamInfo(kGainFactor, "Factor", "x", ZTRP_DOUBLE_PARAM, ZTRP_RUNTIME_FLAG);
        SetParamInfo(kGainMode, "Mode", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kGainMode, 0, "Linear");
        SetComboItemLabel(kGainMode, 1, "Decibel");
        SetInputInfo(0, "In", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
        SetOutputInfo(0, "Out", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, -1, 0);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kGainFactor:
                m_factor = pValue->value.d;
                return S_OK;
            case kGainMode:
                m_mode = pValue->value.i;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kGainFactor:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = m_factor;
                return S_OK;
            case kGainMode:
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = m_mode;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

private:
    double m_factor = 1.0;
    int m_mode = 0;
};

}  // namespace

HRESULT CreateSampleGain(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CSampleGain(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}
