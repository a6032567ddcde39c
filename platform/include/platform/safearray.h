// SAFEARRAY: the self-describing array of automation, with Windows' descriptor layout.
//
// Dimensions are numbered from 1 in the order given to SafeArrayCreate, and index vectors follow
// that order; the first dimension varies fastest in memory. The descriptor keeps its bounds in
// reverse order (rgsabound[0] describes the last dimension), as Windows' does.
#pragma once

#include "platform/types.h"
#include "platform/variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];  // cDims entries; the descriptor is allocated with room for them
};
using LPSAFEARRAY = SAFEARRAY*;

// Element kinds that need freeing or copying, recorded in fFeatures.
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);

// A zero-filled array of `vt` elements (every VARENUM kind except VT_EMPTY and VT_NULL, and no
// VT_BYREF or VT_ARRAY); NULL for another kind, no dimensions, or when the size does not fit.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements (strings, interface references, variants), the data and the descriptor.
// NULL is accepted; DISP_E_ARRAYISLOCKED while data access is outstanding.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
UINT SafeArrayGetDim(SAFEARRAY* psa);
// Bounds of dimension `nDim` (1 .. cDims; DISP_E_BADINDEX otherwise). The upper bound of an empty
// dimension is its lower bound minus one.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// Copies the element at `rgIndices` (one index a dimension) into `pv`, which is taken as
// uninitialised storage: strings are duplicated, interfaces get a reference, variants are copied.
// DISP_E_BADINDEX for an index outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv);
// Stores a copy of the value at `pv` in the element at `rgIndices`, freeing what the element held.
// For strings `pv` is the BSTR itself and for interfaces the interface pointer itself; for every
// other kind it points at the value (a VARIANT* for variants).
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv);
// Direct access to the element data; every access must be matched by an unaccess, and the array
// cannot be destroyed in between. SafeArrayUnaccessData answers E_UNEXPECTED without an access.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// An independent deep copy (a NULL source gives NULL and S_OK).
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
