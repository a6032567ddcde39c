#include "zontara/sdk/private_datatype.h"

#include "platform/com.h"
#include "zontara/sdk/sdk_startup.h"

IUnknown* ZtrCreateDatatype(const CLSID* pclsid, const IID* piid) {
    ZtrSdkEntryCheck();
    if (pclsid == nullptr || piid == nullptr) {
        return nullptr;
    }
    void* p = nullptr;
    const HRESULT hr = CoCreateInstance(*pclsid, nullptr, CLSCTX_INPROC_SERVER, *piid, &p);
    ZtrSetErrorCode(hr);
    return SUCCEEDED(hr) ? static_cast<IUnknown*>(p) : nullptr;
}

void ZtrReleaseDatatype(IUnknown* p) {
    ZtrSdkEntryCheck();
    if (p != nullptr) {
        ZtrSetErrorCode(static_cast<HRESULT>(p->Release()));
    }
}
