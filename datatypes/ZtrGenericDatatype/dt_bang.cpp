#include "dt_bang.h"

#include "generic_texts.h"

CDTBang::CDTBang(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IZontaraDatatype, IID_IZontaraDatatypeDisp),
      m_csInfoStr(kUninitializedText) {}

STDMETHODIMP CDTBang::Init(void*) {
    m_csInfoStr = kInitializedText;
    return S_OK;
}

STDMETHODIMP CDTBang::Done() {
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTBang::Serialize(void*) {
    return S_OK;
}

STDMETHODIMP CDTBang::Unserialize(DWORD dwSize, void*) {
    return dwSize == 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CDTBang::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTBang::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = 0;
    return S_OK;
}
