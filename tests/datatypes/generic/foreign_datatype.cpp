#include "foreign_datatype.h"

#include "platform/com.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/datatypes/le_codec.h"

namespace generictest {

namespace {

class ForeignCounter final : public IZontaraDatatype {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IZontaraDatatype)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IZontaraDatatype*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG count = InterlockedDecrement(&refs_);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    // Reads its 4-byte record, whatever follows: only its caller knows where the data ends.
    STDMETHODIMP Init(void* pInitData) override {
        record_ = pInitData != nullptr ? ztr::le::LoadU32(static_cast<BYTE*>(pInitData)) : 0;
        value_ = record_;
        return S_OK;
    }
    STDMETHODIMP Done() override { return S_OK; }
    STDMETHODIMP CopyFrom(IZontaraDatatype*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST, ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP ConvertFrom(ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP Serialize(void* pStream) override {
        ztr::le::StoreU32(static_cast<BYTE*>(pStream), value_);
        return S_OK;
    }
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override {
        if (dwSize != 4)
            return E_FAIL;
        value_ = ztr::le::LoadU32(static_cast<BYTE*>(pStream));
        return S_OK;
    }
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override {
        static unsigned char info[] = "Foreign";
        *ppchInfo = info;
        return S_OK;
    }
    STDMETHODIMP GetInitData(void** ppInitData) override {
        *ppInitData = &record_;
        return S_OK;
    }
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override {
        *pdwSize = sizeof record_;
        return S_OK;
    }
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override {
        *pdwSize = 4;
        return S_OK;
    }

private:
    ~ForeignCounter() = default;

    LONG refs_ = 0;
    DWORD record_ = 0;
    DWORD value_ = 0;
};

class Factory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // A static object: its count does not matter.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* object = new ForeignCounter;
        object->AddRef();
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

HRESULT RegisterForeignCounter() {
    static const HRESULT result = [] {
        DWORD cookie = 0;
        return CoRegisterClassObject(CLSID_ForeignCounter, &g_factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie);
    }();
    return result;
}

}  // namespace generictest
