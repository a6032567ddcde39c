#include "zontara/datatypes/datatype_ops.h"

#include <memory>
#include <new>

#include "platform/com.h"
#include "zontara/contract_ids.h"

namespace ztr::datatype {

HRESULT GenericCopyFrom(IZontaraDatatype* target, REFIID typedIid, IZontaraDatatype* source) {
    if (source == nullptr)
        return E_POINTER;
    if (!IsEqualIID(typedIid, IID_IZontaraDatatype)) {
        IUnknown* typed = nullptr;
        if (FAILED(source->QueryInterface(typedIid, reinterpret_cast<void**>(&typed))))
            return E_FAIL;
        typed->Release();
    }
    DWORD size = 0;
    HRESULT hr = source->GetSerializedSize(&size);
    if (FAILED(hr))
        return hr;
    if (size == 0)
        return hr;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer)
        return E_OUTOFMEMORY;
    hr = source->Serialize(buffer.get());
    if (SUCCEEDED(hr))
        hr = target->Unserialize(size, buffer.get());
    return hr;
}

HRESULT CopyTo(REFCLSID clsid, IZontaraDatatype* self, IZontaraDatatypeDisp** ppDatatype) {
    if (ppDatatype == nullptr)
        return E_POINTER;
    *ppDatatype = nullptr;
    IZontaraDatatype* copy = nullptr;
    HRESULT hr = CoCreateInstance(
        clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
        IID_IZontaraDatatype, reinterpret_cast<void**>(&copy));
    if (FAILED(hr))
        return hr;
    void* initData = nullptr;
    hr = self->GetInitData(&initData);
    if (SUCCEEDED(hr))
        hr = copy->Init(initData);
    if (FAILED(hr)) {
        copy->Release();
        return hr;
    }
    hr = copy->CopyFrom(self);
    if (SUCCEEDED(hr)) {
        hr = copy->QueryInterface(IID_IZontaraDatatypeDisp, reinterpret_cast<void**>(ppDatatype));
    }
    if (FAILED(hr))
        copy->Done();
    copy->Release();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT InfoStr(IZontaraDatatype* self, VARIANT* pVal) {
    if (pVal == nullptr)
        return E_POINTER;
    unsigned char* text = nullptr;
    const HRESULT hr = self->GetInfoStr(&text);
    if (FAILED(hr))
        return hr;
    const BSTR bstr = ztr::BstrFromUtf8(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    if (bstr == nullptr)
        return E_OUTOFMEMORY;
    VariantInit(pVal);
    pVal->vt = VT_BSTR;
    pVal->bstrVal = bstr;
    return S_OK;
}

HRESULT InitSizedRecord(IZontaraDatatype* self, DWORD dwSize, void* pInitData) {
    if (dwSize == 0 || pInitData == nullptr)
        return self->Init(nullptr);
    DWORD recordSize = 0;
    if (FAILED(self->GetInitDataSize(&recordSize)) || dwSize != recordSize)
        return E_FAIL;
    return self->Init(pInitData);
}

}  // namespace ztr::datatype
