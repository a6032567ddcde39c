// CZtrSimpleDatatype<I>: the light datatype base, for datatypes without a dispatch twin (and the
// part of the full base, CZtrDatatype, that both share).
//
// A datatype class CDT<Name> derives from it instantiated on its typed interface IDT<Name> and
// supplies Init, Done, Serialize, Unserialize and GetSerializedSize; it overrides GetInfoStr (to
// hand out its m_csInfoStr) and whatever else it supports. The base supplies identity, reference
// counting, interface lookup, the live-component count and the defaults of the contract:
//  - CopyFrom: the copy through serialisation (ztr::datatype::GenericCopyFrom);
//  - ConvertTo, ConvertFrom: E_FAIL (no cast supported);
//  - GetInfoStr: "Undefined"; GetInitData: NULL; GetInitDataSize: 0;
//  - InitSized (IZtrDatatypeSizedInit): the fixed-record rule of ztr::datatype::InitSizedRecord,
//    which suits every datatype whose GetInitDataSize is constant; a datatype whose init data
//    carries its own length overrides it.
//
// The creator the component record names is
//     static HRESULT CreateInstance(IUnknown** pp, const CLSID* pCLSID) {
//         return CreateObject<CDT<Name>>(pp, pCLSID);
//     }
#pragma once

#include <new>
#include <type_traits>

#include "platform/guid.h"
#include "platform/sync.h"
#include "platform/types.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/datatypes/datatype_ops.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/server_state.h"

template <class I>
class CZtrSimpleDatatype : public I, public IZtrDatatypeSizedInit {
    static_assert(std::is_base_of_v<IZontaraDatatype, I>, "a datatype implements IZontaraDatatype");

public:
    // The object's class is *pCLSID (the null GUID when pCLSID is NULL); iid is its typed
    // interface (IID_IZontaraDatatype for a datatype without one).
    CZtrSimpleDatatype(const CLSID* pCLSID, REFIID iid)
        : m_clsid(pCLSID != nullptr ? *pCLSID : CLSID_NULL), m_iid(iid) {
        InterlockedIncrement(&g_cComponents);
    }
    virtual ~CZtrSimpleDatatype() { InterlockedDecrement(&g_cComponents); }
    CZtrSimpleDatatype(const CZtrSimpleDatatype&) = delete;
    CZtrSimpleDatatype& operator=(const CZtrSimpleDatatype&) = delete;

    // IUnknown, IZontaraDatatype and the typed interface give the typed interface; the sized
    // initialisation its own pointer; anything else E_NOINTERFACE.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IZontaraDatatype) ||
            IsEqualIID(riid, m_iid)) {
            *ppv = static_cast<I*>(this);
        } else if (IsEqualIID(riid, IID_IZtrDatatypeSizedInit)) {
            *ppv = static_cast<IZtrDatatypeSizedInit*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
    }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG count = InterlockedDecrement(&m_cRef);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    // IZontaraDatatype defaults.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override {
        return ztr::datatype::GenericCopyFrom(Self(), m_iid, pDatatype);
    }
    STDMETHODIMP ConvertTo(ZTR_PARAM_CAST, ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP ConvertFrom(ZTR_PARAM_VALUE*) override { return E_FAIL; }
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override {
        static const std::string kUndefined = "Undefined";
        return ztr::datatype::HandOutText(kUndefined, ppchInfo);
    }
    STDMETHODIMP GetInitData(void** ppInitData) override {
        if (ppInitData == nullptr)
            return E_POINTER;
        *ppInitData = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override {
        if (pdwSize == nullptr)
            return E_POINTER;
        *pdwSize = 0;
        return S_OK;
    }

    // IZtrDatatypeSizedInit.
    STDMETHODIMP InitSized(DWORD dwSize, void* pInitData) override {
        return ztr::datatype::InitSizedRecord(Self(), dwSize, pInitData);
    }

protected:
    // Makes a T constructed with pCLSID and hands it out with no reference counted (the class
    // factory's interface query gives the first one). E_FAIL with *pp NULL when out of memory.
    template <class T>
    static HRESULT CreateObject(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        if (ppNewComponent == nullptr)
            return E_POINTER;
        T* object = new (std::nothrow) T(pCLSID);
        if (object == nullptr) {
            *ppNewComponent = nullptr;
            return E_FAIL;
        }
        *ppNewComponent = static_cast<I*>(object);
        return S_OK;
    }

    I* Self() { return static_cast<I*>(this); }

    LONG m_cRef = 0;
    CLSID m_clsid;
    IID m_iid;
};
