// CZtrDatatype<I, IDisp>: the full datatype base, for datatypes with a dual dispatch twin.
//
// It is the light base (simple_datatype.h) plus the twin: IDisp is the typed dispatch twin
// IDT<Name>Disp, or IZontaraDatatypeDisp itself for a datatype without a typed interface (the
// bang). The base answers IDispatch for CopyTo and InfoStr; a class whose twin has members of its
// own lists them in a ztr::DispTable and answers them through TwinGetIDsOfNames and TwinInvoke:
//
//     using D = ztr::DispTable<CDTString>;
//     static constexpr D::Member kTwin[] = {D::Get<&CDTString::get_value>("value", 3)};
//     HRESULT TwinGetIDsOfNames(LPOLESTR* n, UINT c, DISPID* ids) override {
//         return D::GetIDsOfNames(kTwin, IID_NULL, n, c, ids);
//     }
//     HRESULT TwinInvoke(DISPID id, WORD f, DISPPARAMS* p, VARIANT* r, EXCEPINFO* e,
//                        UINT* a) override {
//         return D::Invoke(kTwin, *this, id, IID_NULL, f, p, r, e, a);
//     }
//
// There are no type libraries on this platform: GetTypeInfoCount answers 0 and GetTypeInfo has
// nothing to hand out; names and calls are answered from the member tables.
#pragma once

#include <span>
#include <type_traits>

#include "platform/automation.h"
#include "zontara/datatype_disp.h"
#include "zontara/datatypes/simple_datatype.h"

template <class I, class IDisp = IZontaraDatatypeDisp>
class CZtrDatatype : public CZtrSimpleDatatype<I>, public IDisp {
    static_assert(std::is_base_of_v<IZontaraDatatypeDisp, IDisp>,
                  "a dispatch twin derives from IZontaraDatatypeDisp");
    using Base = CZtrSimpleDatatype<I>;
    using Table = ztr::DispTable<CZtrDatatype>;

public:
    // iidDisp is the dispatch twin's id (IID_IZontaraDatatypeDisp for the bang).
    CZtrDatatype(const CLSID* pCLSID, REFIID iid, REFIID iidDisp)
        : Base(pCLSID, iid), m_iidDisp(iidDisp) {}

    // IUnknown, IZontaraDatatype and the typed interface give the typed interface; IDispatch,
    // IZontaraDatatypeDisp and the twin's id give the twin.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IZontaraDatatypeDisp) ||
            IsEqualIID(riid, m_iidDisp)) {
            *ppv = static_cast<IDisp*>(this);
            AddRef();
            return S_OK;
        }
        return Base::QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }

    // IDispatch.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo == nullptr)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo != nullptr)
            *ppTInfo = nullptr;
        return iTInfo != 0 ? DISP_E_BADINDEX : E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                               DISPID* rgDispId) override {
        const HRESULT hr = Table::GetIDsOfNames(CommonMembers(), riid, rgszNames, cNames, rgDispId);
        if (hr != DISP_E_UNKNOWNNAME || cNames == 0 || rgDispId[0] != DISPID_UNKNOWN)
            return hr;
        return TwinGetIDsOfNames(rgszNames, cNames, rgDispId);
    }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                        DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                        UINT* puArgErr) override {
        const HRESULT hr = Table::Invoke(CommonMembers(), *this, dispIdMember, riid, wFlags,
                                         pDispParams, pVarResult, pExcepInfo, puArgErr);
        if (hr != DISP_E_MEMBERNOTFOUND)
            return hr;
        return TwinInvoke(dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    }

    // IZontaraDatatypeDisp.
    STDMETHODIMP CopyTo(IZontaraDatatypeDisp** ppDatatype) override {
        return ztr::datatype::CopyTo(this->m_clsid, this->Self(), ppDatatype);
    }
    STDMETHODIMP get_InfoStr(VARIANT* pVal) override {
        return ztr::datatype::InfoStr(this->Self(), pVal);
    }

protected:
    // The typed twin's own members; riid has been checked already. A class without any keeps
    // these.
    virtual HRESULT TwinGetIDsOfNames(LPOLESTR*, UINT, DISPID*) { return DISP_E_UNKNOWNNAME; }
    virtual HRESULT TwinInvoke(DISPID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
        return DISP_E_MEMBERNOTFOUND;
    }

    IID m_iidDisp;

private:
    static std::span<const typename Table::Member> CommonMembers() {
        static constexpr typename Table::Member kMembers[] = {
            Table::template Method<&CZtrDatatype::CopyTo>("CopyTo", ztr::datatype::kDispIdCopyTo),
            Table::template Get<&CZtrDatatype::get_InfoStr>("InfoStr",
                                                            ztr::datatype::kDispIdInfoStr),
        };
        return kMembers;
    }
};
