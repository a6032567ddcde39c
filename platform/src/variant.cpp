#include "platform/variant.h"

#include <cstring>

#include "automation_kinds.h"
#include "platform/dispatch.h"
#include "platform/safearray.h"

using ztr::detail::ElementSize;
using ztr::detail::IsValidVariantType;

void VariantInit(VARIANT* pvarg) {
    if (pvarg)
        pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pvarg) {
    if (!pvarg)
        return E_INVALIDARG;
    if (!IsValidVariantType(pvarg->vt))
        return DISP_E_BADVARTYPE;
    if (pvarg->vt & VT_ARRAY) {
        if (!(pvarg->vt & VT_BYREF)) {
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr))
                return hr;
        }
    } else {
        switch (pvarg->vt) {
            case VT_BSTR:
                SysFreeString(pvarg->bstrVal);
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                if (pvarg->punkVal)
                    pvarg->punkVal->Release();
                break;
            default:
                break;  // plain values and references own nothing
        }
    }
    pvarg->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    if (!IsValidVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    // The copy is complete before the destination is cleared: the source may live inside it.
    VARIANT copy = *pvargSrc;
    if (pvargSrc->vt & VT_ARRAY) {
        if (!(pvargSrc->vt & VT_BYREF)) {
            const HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
            if (FAILED(hr))
                return hr;
        }
    } else {
        switch (pvargSrc->vt) {
            case VT_BSTR:
                if (pvargSrc->bstrVal) {
                    copy.bstrVal =
                        SysAllocStringByteLen(reinterpret_cast<LPCSTR>(pvargSrc->bstrVal),
                                              SysStringByteLen(pvargSrc->bstrVal));
                    if (!copy.bstrVal)
                        return E_OUTOFMEMORY;
                }
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                if (copy.punkVal)
                    copy.punkVal->AddRef();
                break;
            default:
                break;
        }
    }
    const HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANT* pvargSrc) {
    if (!pvarDest || !pvargSrc)
        return E_INVALIDARG;
    VARIANT view;
    const HRESULT hr = ztr::VariantDereference(*pvargSrc, &view);
    if (FAILED(hr))
        return hr;
    return VariantCopy(pvarDest, &view);
}

namespace ztr {

HRESULT VariantDereference(const VARIANT& in, VARIANT* view) {
    if (!IsValidVariantType(in.vt))
        return DISP_E_BADVARTYPE;
    if (!(in.vt & VT_BYREF)) {
        *view = in;
        return S_OK;
    }
    if (!in.byref)
        return E_INVALIDARG;
    const VARTYPE target = in.vt & ~VT_BYREF;
    if (target == VT_VARIANT) {
        // One more level is followed, but never a reference to a reference to a variant.
        const VARIANT& inner = *in.pvarVal;
        if (inner.vt == (VT_BYREF | VT_VARIANT))
            return DISP_E_BADVARTYPE;
        return VariantDereference(inner, view);
    }
    *view = VARIANT{};
    view->vt = target;
    if (target & VT_ARRAY)
        view->parray = *in.pparray;
    else
        std::memcpy(&view->llVal, in.byref, ElementSize(target));
    return S_OK;
}

}  // namespace ztr
