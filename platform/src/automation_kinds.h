// Which VARTYPEs this layer supports, and their sizes; shared by the variant and array code.
#pragma once

#include "platform/variant.h"

namespace ztr::detail {

// The storage size of one value of a scalar kind (also its size as an array element); 0 for the
// kinds that hold no value (VT_EMPTY, VT_NULL) and for unsupported ones.
constexpr ULONG ElementSize(VARTYPE base) {
    switch (base) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
            return 8;
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return sizeof(void*);
        case VT_VARIANT:
            return sizeof(VARIANT);
        default:
            return 0;
    }
}

// A type tag this layer can hold in a VARIANT: a value kind, an array of a valid element kind,
// or a reference to either.
constexpr bool IsValidVariantType(VARTYPE vt) {
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & VT_ARRAY)
        return ElementSize(base) != 0;
    if (vt & VT_BYREF)
        return ElementSize(base) != 0;
    return base == VT_EMPTY || base == VT_NULL || (base != VT_VARIANT && ElementSize(base) != 0);
}

}  // namespace ztr::detail
