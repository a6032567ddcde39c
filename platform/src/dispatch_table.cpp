#include "platform/dispatch_table.h"

namespace ztr::detail {

HRESULT CoerceArg(const VARIANT& in, VARTYPE vt, ArgSlot* slot) {
    VARIANT view;
    const HRESULT hr = VariantDereference(in, &view);
    if (FAILED(hr))
        return hr;
    // A value of the right kind is borrowed: it outlives the call, and in-arguments are never
    // freed by the callee.
    if (vt == VT_VARIANT || view.vt == vt) {
        slot->value = view;
        slot->owned = false;
        return S_OK;
    }
    const HRESULT converted = VariantChangeType(&slot->value, &view, 0, vt);
    slot->owned = SUCCEEDED(converted);
    return converted;
}

bool NameMatches(const char* name, const OLECHAR* candidate) {
    const auto fold = [](char16_t c) -> char16_t {
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    };
    for (;; ++name, ++candidate) {
        const auto a = static_cast<char16_t>(static_cast<unsigned char>(*name));
        if (fold(a) != fold(*candidate))
            return false;
        if (a == 0)
            return true;
    }
}

HRESULT CheckCall(DispKind kind, const DISPPARAMS* params) {
    if (!params || (params->cArgs > 0 && !params->rgvarg) ||
        (params->cNamedArgs > 0 && !params->rgdispidNamedArgs) ||
        params->cNamedArgs > params->cArgs)
        return E_INVALIDARG;
    if (kind == DispKind::Put) {
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
    } else if (params->cNamedArgs > 0) {
        return DISP_E_NONAMEDARGS;
    }
    return S_OK;
}

HRESULT MemberFailed(HRESULT hr, EXCEPINFO* excepInfo) {
    if (!excepInfo)
        return hr;
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = hr;
    return DISP_E_EXCEPTION;
}

}  // namespace ztr::detail
