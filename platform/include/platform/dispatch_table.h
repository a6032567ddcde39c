// Answering IDispatch from a table of members.
//
// A class lists its scriptable members once, each with its name, DISPID, kind and the member
// function that implements it; GetIDsOfNames and Invoke are then answered from that table:
//
//     using D = ztr::DispTable<CRemoteParam>;
//     const D::Member kMembers[] = {
//         D::Get<&CRemoteParam::get_Value>("Value", 1),
//         D::Put<&CRemoteParam::put_Value>("Value", 1),
//         D::Method<&CRemoteParam::Reset>("Reset", 2),
//     };
//
// Member functions return HRESULT and take their arguments by value as LONG, FLOAT, DOUBLE,
// VARIANT_BOOL, CY, BSTR, IDispatch*, IUnknown* or VARIANT. A getter ends with a pointer to its
// result, which may also be a pointer to any interface derived from IDispatch (handed out as
// VT_DISPATCH); a method may end with one (its return value); a putter's last argument is the
// value put. Arguments are converted with VariantChangeType (VARIANT arguments are passed as
// given, references followed); a BSTR argument is borrowed for the call, as COM in-arguments are.
//
// Invoke answers, besides the member's own work:
//  - DISP_E_UNKNOWNINTERFACE for a riid other than IID_NULL;
//  - DISP_E_MEMBERNOTFOUND for an unknown DISPID, or a known one without a member of the kind
//    asked for in wFlags;
//  - DISP_E_PARAMNOTFOUND for a put whose value is not the one named argument DISPID_PROPERTYPUT,
//    DISP_E_NONAMEDARGS for named arguments to a method or getter;
//  - DISP_E_BADPARAMCOUNT for a wrong number of arguments;
//  - the conversion's failure (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW) with *puArgErr set to the
//    argument's position in rgvarg;
//  - a member's failure as DISP_E_EXCEPTION with EXCEPINFO::scode holding its HRESULT, or as the
//    HRESULT itself when the caller passed no EXCEPINFO.
// Names match without regard to ASCII case, as automation clients expect.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/dispatch.h"
#include "platform/variant.h"

namespace ztr {

enum class DispKind : WORD {
    Method = DISPATCH_METHOD,
    Get = DISPATCH_PROPERTYGET,
    Put = DISPATCH_PROPERTYPUT,
};

template <class T>
struct DispMember {
    const char* name;  // ASCII
    DISPID id;
    DispKind kind;
    HRESULT(*invoke)
    (T& self, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
};

// How a C++ type travels in a VARIANT: `vt`, `From` (borrow the value of a variant of type vt) and
// `To` (store a value, handing over its ownership).
template <class V>
struct DispValue;

#define ZTR_DISP_VALUE(Type, Vt, Field)                        \
    template <>                                                \
    struct DispValue<Type> {                                   \
        static constexpr VARTYPE vt = Vt;                      \
        static Type From(const VARIANT& v) { return v.Field; } \
        static void To(VARIANT& v, Type x) {                   \
            v.vt = Vt;                                         \
            v.Field = x;                                       \
        }                                                      \
    };
ZTR_DISP_VALUE(LONG, VT_I4, lVal)
ZTR_DISP_VALUE(FLOAT, VT_R4, fltVal)
ZTR_DISP_VALUE(DOUBLE, VT_R8, dblVal)
ZTR_DISP_VALUE(VARIANT_BOOL, VT_BOOL, boolVal)
ZTR_DISP_VALUE(CY, VT_CY, cyVal)
ZTR_DISP_VALUE(BSTR, VT_BSTR, bstrVal)
ZTR_DISP_VALUE(IDispatch*, VT_DISPATCH, pdispVal)
ZTR_DISP_VALUE(IUnknown*, VT_UNKNOWN, punkVal)
#undef ZTR_DISP_VALUE

template <>
struct DispValue<VARIANT> {
    static constexpr VARTYPE vt = VT_VARIANT;
    static VARIANT From(const VARIANT& v) { return v; }
    static void To(VARIANT& v, const VARIANT& x) { v = x; }
};

// Results only: a derived dispatch interface goes out as its IDispatch.
template <class I>
requires(std::is_base_of_v<IDispatch, I> && !std::is_same_v<I, IDispatch>) struct DispValue<I*> {
    static void To(VARIANT& v, I* x) {
        v.vt = VT_DISPATCH;
        v.pdispVal = x;
    }
};

namespace detail {

// A converted argument; frees the conversion's result, never a borrowed value.
struct ArgSlot {
    VARIANT value{};
    bool owned = false;
    ArgSlot() = default;
    ArgSlot(const ArgSlot&) = delete;
    ArgSlot& operator=(const ArgSlot&) = delete;
    ~ArgSlot() {
        if (owned)
            VariantClear(&value);
    }
};

HRESULT CoerceArg(const VARIANT& in, VARTYPE vt, ArgSlot* slot);
bool NameMatches(const char* name, const OLECHAR* candidate);
HRESULT CheckCall(DispKind kind, const DISPPARAMS* params);
HRESULT MemberFailed(HRESULT hr, EXCEPINFO* excepInfo);

template <class P>
inline constexpr bool kIsResult = false;
template <class R>
requires requires(VARIANT& v, R r) {
    DispValue<R>::To(v, r);
}
inline constexpr bool kIsResult<R*> = true;

template <class F>
struct MemberFn;
template <class C, class... A>
struct MemberFn<HRESULT (C::*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class C, class... A>
struct MemberFn<HRESULT (C::*)(A...) noexcept> : MemberFn<HRESULT (C::*)(A...)> {};

template <class Args>
inline constexpr bool kEndsWithResult = false;
template <class... A>
requires(sizeof...(A) > 0) inline constexpr bool kEndsWithResult<std::tuple<A...>> =
    kIsResult<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;

template <class T, auto Fn, bool HasResult, std::size_t... I>
HRESULT Call(T& self, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr,
             std::index_sequence<I...>) {
    using Args = typename MemberFn<decltype(Fn)>::Args;
    constexpr UINT n = sizeof...(I);
    if (params.cArgs != n)
        return DISP_E_BADPARAMCOUNT;
    std::array<ArgSlot, n> args;
    [[maybe_unused]] constexpr VARTYPE kTypes[n + 1] = {
        DispValue<std::tuple_element_t<I, Args>>::vt..., VT_EMPTY};
    for (UINT i = 0; i < n; ++i) {
        const UINT position = n - 1 - i;  // the first argument comes last
        const HRESULT hr = CoerceArg(params.rgvarg[position], kTypes[i], &args[i]);
        if (FAILED(hr)) {
            if (argErr)
                *argErr = position;
            return hr;
        }
    }
    if constexpr (HasResult) {
        using R = std::remove_pointer_t<std::tuple_element_t<n, Args>>;
        R out{};
        const HRESULT hr =
            (self.*Fn)(DispValue<std::tuple_element_t<I, Args>>::From(args[I].value)..., &out);
        if (FAILED(hr))
            return MemberFailed(hr, excepInfo);
        VARIANT discard;
        DispValue<R>::To(result ? *result : discard, out);
        if (!result)
            VariantClear(&discard);
    } else {
        const HRESULT hr =
            (self.*Fn)(DispValue<std::tuple_element_t<I, Args>>::From(args[I].value)...);
        if (FAILED(hr))
            return MemberFailed(hr, excepInfo);
        if (result)
            VariantInit(result);
    }
    return S_OK;
}

template <class T, auto Fn, DispKind Kind>
HRESULT Invoker(T& self, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* excepInfo,
                UINT* argErr) {
    using Args = typename MemberFn<decltype(Fn)>::Args;
    constexpr bool hasResult = Kind != DispKind::Put && kEndsWithResult<Args>;
    static_assert(Kind != DispKind::Get || hasResult, "a getter ends with a pointer to its result");
    constexpr std::size_t inputs = std::tuple_size_v<Args> - (hasResult ? 1 : 0);
    static_assert(Kind != DispKind::Put || inputs > 0, "a putter takes the value put");
    return Call<T, Fn, hasResult>(self, params, result, excepInfo, argErr,
                                  std::make_index_sequence<inputs>{});
}

}  // namespace detail

template <class T>
struct DispTable {
    using Member = DispMember<T>;

    template <auto Fn>
    static constexpr Member Method(const char* name, DISPID id) {
        return {name, id, DispKind::Method, &detail::Invoker<T, Fn, DispKind::Method>};
    }
    template <auto Fn>
    static constexpr Member Get(const char* name, DISPID id) {
        return {name, id, DispKind::Get, &detail::Invoker<T, Fn, DispKind::Get>};
    }
    template <auto Fn>
    static constexpr Member Put(const char* name, DISPID id) {
        return {name, id, DispKind::Put, &detail::Invoker<T, Fn, DispKind::Put>};
    }

    // rgszNames[0] is the member; further names would be its parameters, which have no ids here.
    static HRESULT GetIDsOfNames(std::span<const Member> table, REFIID riid, LPOLESTR* rgszNames,
                                 UINT cNames, DISPID* rgDispId) {
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (cNames > 0 && (!rgszNames || !rgDispId))
            return E_INVALIDARG;
        if (cNames == 0)
            return S_OK;
        HRESULT hr = cNames > 1 ? DISP_E_UNKNOWNNAME : S_OK;
        for (UINT i = 1; i < cNames; ++i)
            rgDispId[i] = DISPID_UNKNOWN;
        rgDispId[0] = DISPID_UNKNOWN;
        for (const Member& m : table) {
            if (rgszNames[0] && detail::NameMatches(m.name, rgszNames[0])) {
                rgDispId[0] = m.id;
                return hr;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }

    static HRESULT Invoke(std::span<const Member> table, T& self, DISPID dispIdMember, REFIID riid,
                          WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                          EXCEPINFO* pExcepInfo, UINT* puArgErr) {
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        for (const Member& m : table) {
            if (m.id != dispIdMember || (static_cast<WORD>(m.kind) & wFlags) == 0)
                continue;
            const HRESULT hr = detail::CheckCall(m.kind, pDispParams);
            if (FAILED(hr))
                return hr;
            return m.invoke(self, *pDispParams, pVarResult, pExcepInfo, puArgErr);
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

// The IDispatch half of a dual interface `Interface`, answered from the table that `T` lists in
// `static std::span<const ztr::DispMember<T>> DispMembers()`. There is no type information:
// GetTypeInfoCount gives 0 and GetTypeInfo E_NOTIMPL.
template <class T, class Interface>
class DispatchImpl : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                               DISPID* rgDispId) override {
        return DispTable<T>::GetIDsOfNames(T::DispMembers(), riid, rgszNames, cNames, rgDispId);
    }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                        DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                        UINT* puArgErr) override {
        return DispTable<T>::Invoke(T::DispMembers(), static_cast<T&>(*this), dispIdMember, riid,
                                    wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    }
};

}  // namespace ztr
