// VARIANT: the tagged value of automation, with Windows' 64-bit layout (a 16-bit type tag, three
// reserved WORDs, then a 16-byte payload; 24 bytes in all), and the functions that clear, copy and
// convert it.
//
// Only the kinds the system's dual interfaces carry exist here: numbers, currency, booleans,
// BSTR, interface pointers, error codes, arrays (VT_ARRAY) and references (VT_BYREF) to them.
// Dates, decimals and records do not: VariantClear, VariantCopy and VariantChangeType answer
// DISP_E_BADVARTYPE for them.
#pragma once

#include <cstddef>

#include "platform/bstr.h"
#include "platform/types.h"
#include "platform/unknown.h"

struct IDispatch;
struct SAFEARRAY;

using VARTYPE = USHORT;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,  // only behind VT_BYREF or VT_ARRAY
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// A distinct 16-bit type rather than a plain short, so that typed code (the dispatch helper) can
// tell a boolean from a 2-byte integer. It converts to an integer implicitly; VARIANT_TRUE is -1.
enum VARIANT_BOOL : SHORT { VARIANT_FALSE = 0, VARIANT_TRUE = -1 };

// Currency: a 64-bit integer holding the amount times 10000.
struct CY {
    LONGLONG int64;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        // Keeps the payload at the 16 bytes of the 64-bit layout (the record kind's two pointers);
        // records themselves are not supported.
        void* reservedRecord[2];
    };
};
static_assert(sizeof(VARIANT) == 24);

using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

#define V_VT(v) ((v)->vt)
#define V_ISBYREF(v) (((v)->vt & VT_BYREF) != 0)
#define V_ISARRAY(v) (((v)->vt & VT_ARRAY) != 0)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_R4(v) ((v)->fltVal)
#define V_R8(v) ((v)->dblVal)
#define V_CY(v) ((v)->cyVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_ERROR(v) ((v)->scode)
#define V_BOOL(v) ((v)->boolVal)
#define V_ARRAY(v) ((v)->parray)
#define V_VARIANTREF(v) ((v)->pvarVal)

// Sets the type to VT_EMPTY without looking at (or freeing) what the variant held.
void VariantInit(VARIANT* pvarg);
// Frees what the variant owns (a BSTR, an interface reference, an array; nothing behind
// VT_BYREF) and leaves it VT_EMPTY. DISP_E_BADVARTYPE for an unknown type and
// DISP_E_ARRAYISLOCKED for an array with data access outstanding; the variant is then unchanged.
HRESULT VariantClear(VARIANT* pvarg);
// Clears `pvargDest` and makes it an independent copy of `pvargSrc`: strings and arrays are
// duplicated, interfaces get a reference. A VT_BYREF source is copied as the same reference.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
// As VariantCopy, but a VT_BYREF source is followed and the value it points at is copied.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANT* pvargSrc);

// Converts `pvarSrc` to `vt` into `pvargDest` (which may be the source itself; its old value is
// cleared). VT_BYREF sources are followed. Conversions:
//  - numbers, currency and VT_BOOL among each other; a boolean is -1 or 0, anything non-zero
//    becomes VARIANT_TRUE; fractions round half to even; a value outside the target's range gives
//    DISP_E_OVERFLOW;
//  - to VT_BSTR: integers in decimal, VT_R8 with up to 15 significant digits and VT_R4 with up to
//    7 (the shorter of fixed and exponent form, as "%G": 0.1 -> "0.1", 1e20 -> "1E+20", 1.5e-7 ->
//    "1.5E-07"), currency with up to four decimals, booleans as "True" and "False";
//  - from VT_BSTR: optional blanks, an optional sign, decimal digits with an optional fraction and
//    exponent, optional blanks; "True" and "False" in any case for VT_BOOL; anything else gives
//    DISP_E_TYPEMISMATCH, a number outside the target's range DISP_E_OVERFLOW;
//  - VT_EMPTY is 0, False or the empty string; VT_NULL converts only to VT_NULL or VT_EMPTY;
//    anything converts to VT_EMPTY (the destination is just cleared); VT_EMPTY becomes a NULL
//    interface pointer;
//  - VT_DISPATCH and VT_UNKNOWN into each other through QueryInterface; VT_ERROR and arrays only
//    to their own type. Everything else gives DISP_E_TYPEMISMATCH.
// Text is always read and written in the C locale, never the user's. `wFlags` is not used.
HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);
// As VariantChangeType; `lcid` is ignored (always the C locale).
HRESULT VariantChangeTypeEx(VARIANT* pvargDest, const VARIANT* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt);

namespace ztr {

// A by-value view of a VT_BYREF variant (one level, and the variant behind VT_BYREF|VT_VARIANT):
// the same bits the reference points at, still owned by the referenced storage, so the view must
// never be cleared. A variant that is not a reference is returned as it is.
// DISP_E_BADVARTYPE for an unknown type, E_INVALIDARG for a NULL reference.
HRESULT VariantDereference(const VARIANT& in, VARIANT* view);

}  // namespace ztr
