// CDTBang: the bang, an event without a value. Publishing it is the signal; it has no init data
// and an empty serialised form.
#pragma once

#include <string>

#include "zontara/datatypes/datatype_base.h"

class CDTBang final : public CZtrDatatype<IZontaraDatatype> {
public:
    explicit CDTBang(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTBang>(ppNewComponent, pCLSID);
    }

    // The init data is ignored; Init and Done only change the info text.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    STDMETHODIMP Serialize(void* pStream) override;
    // Only the empty form (size 0) is a bang's.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

private:
    std::string m_csInfoStr;
};
