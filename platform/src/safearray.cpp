#include "platform/safearray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "automation_kinds.h"
#include "platform/dispatch.h"

namespace {

// The descriptor is allocated with room for cDims bounds; reach them through a pointer so that
// the declared one-element array is not taken for the real extent.
SAFEARRAYBOUND* Bounds(SAFEARRAY* psa) {
    return psa->rgsabound;
}

// Bound of dimension `dim` (0-based, in the order the array was created with).
const SAFEARRAYBOUND& BoundOf(SAFEARRAY* psa, UINT dim) {
    return Bounds(psa)[psa->cDims - 1 - dim];
}

bool ElementCount(SAFEARRAY* psa, std::size_t* count) {
    std::size_t n = 1;
    for (UINT d = 0; d < psa->cDims; ++d) {
        if (__builtin_mul_overflow(n, static_cast<std::size_t>(Bounds(psa)[d].cElements), &n))
            return false;
    }
    *count = n;
    return true;
}

// A descriptor with `bounds` already in stored (reverse) order and zeroed data; NULL when the
// size does not fit or memory runs out.
SAFEARRAY* Allocate(USHORT cDims, const SAFEARRAYBOUND* storedBounds, ULONG cbElements,
                    USHORT features) {
    const std::size_t descriptor = sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    auto* psa = static_cast<SAFEARRAY*>(std::calloc(1, descriptor));
    if (!psa)
        return nullptr;
    psa->cDims = cDims;
    psa->fFeatures = features;
    psa->cbElements = cbElements;
    std::memcpy(Bounds(psa), storedBounds, cDims * sizeof(SAFEARRAYBOUND));
    std::size_t count = 0;
    std::size_t bytes = 0;
    if (!ElementCount(psa, &count) ||
        __builtin_mul_overflow(count, std::size_t{cbElements}, &bytes)) {
        std::free(psa);
        return nullptr;
    }
    if (bytes > 0) {
        psa->pvData = std::calloc(1, bytes);
        if (!psa->pvData) {
            std::free(psa);
            return nullptr;
        }
    }
    return psa;
}

void* ElementAt(SAFEARRAY* psa, std::size_t cell) {
    return static_cast<BYTE*>(psa->pvData) + cell * psa->cbElements;
}

HRESULT CellOf(SAFEARRAY* psa, const LONG* rgIndices, std::size_t* cell) {
    if (!psa || !rgIndices)
        return E_INVALIDARG;
    std::size_t index = 0;
    std::size_t stride = 1;
    for (UINT d = 0; d < psa->cDims; ++d) {
        const SAFEARRAYBOUND& b = BoundOf(psa, d);
        const long long k = static_cast<long long>(rgIndices[d]) - b.lLbound;
        if (k < 0 || k >= static_cast<long long>(b.cElements))
            return DISP_E_BADINDEX;
        index += static_cast<std::size_t>(k) * stride;
        stride *= b.cElements;
    }
    *cell = index;
    return S_OK;
}

void FreeElement(SAFEARRAY* psa, void* element) {
    if (psa->fFeatures & FADF_BSTR) {
        SysFreeString(*static_cast<BSTR*>(element));
        *static_cast<BSTR*>(element) = nullptr;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown*& p = *static_cast<IUnknown**>(element);
        if (p)
            p->Release();
        p = nullptr;
    } else if (psa->fFeatures & FADF_VARIANT) {
        VariantClear(static_cast<VARIANT*>(element));
    }
}

// Copies one element into uninitialised storage of the same kind.
HRESULT CopyElement(SAFEARRAY* psa, const void* from, void* to) {
    if (psa->fFeatures & FADF_BSTR) {
        BSTR source = *static_cast<const BSTR*>(from);
        BSTR copy = nullptr;
        if (source) {
            copy =
                SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source));
            if (!copy)
                return E_OUTOFMEMORY;
        }
        *static_cast<BSTR*>(to) = copy;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* p = *static_cast<IUnknown* const*>(from);
        if (p)
            p->AddRef();
        *static_cast<IUnknown**>(to) = p;
    } else if (psa->fFeatures & FADF_VARIANT) {
        auto* target = static_cast<VARIANT*>(to);
        VariantInit(target);
        return VariantCopy(target, static_cast<const VARIANT*>(from));
    } else {
        std::memcpy(to, from, psa->cbElements);
    }
    return S_OK;
}

void FreeAllElements(SAFEARRAY* psa) {
    if (!(psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT)))
        return;
    std::size_t count = 0;
    ElementCount(psa, &count);
    for (std::size_t i = 0; i < count; ++i)
        FreeElement(psa, ElementAt(psa, i));
}

USHORT FeaturesOf(VARTYPE vt) {
    switch (vt) {
        case VT_BSTR:
            return FADF_BSTR;
        case VT_UNKNOWN:
            return FADF_UNKNOWN;
        case VT_DISPATCH:
            return FADF_DISPATCH;
        case VT_VARIANT:
            return FADF_VARIANT;
        default:
            return 0;
    }
}

constexpr USHORT kElementKinds = FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT;

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound) {
    const ULONG size = ztr::detail::ElementSize(vt);
    if (size == 0 || cDims == 0 || cDims > std::numeric_limits<USHORT>::max() || !rgsabound)
        return nullptr;
    std::vector<SAFEARRAYBOUND> stored(rgsabound, rgsabound + cDims);
    std::reverse(stored.begin(), stored.end());
    return Allocate(static_cast<USHORT>(cDims), stored.data(), size, FeaturesOf(vt));
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    const SAFEARRAYBOUND bound = {cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    FreeAllElements(psa);
    std::free(psa->pvData);
    std::free(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
    return psa ? psa->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = BoundOf(psa, nDim - 1).lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = BoundOf(psa, nDim - 1);
    *plUbound = static_cast<LONG>(static_cast<long long>(b.lLbound) + b.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv) {
    if (!pv)
        return E_INVALIDARG;
    std::size_t cell = 0;
    const HRESULT hr = CellOf(psa, rgIndices, &cell);
    if (FAILED(hr))
        return hr;
    return CopyElement(psa, ElementAt(psa, cell), pv);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv) {
    std::size_t cell = 0;
    const HRESULT hr = CellOf(psa, rgIndices, &cell);
    if (FAILED(hr))
        return hr;
    void* element = ElementAt(psa, cell);
    // Strings and interfaces come as the value itself, which is copied before the old element
    // goes: it may be that very element.
    if (psa->fFeatures & FADF_BSTR) {
        BSTR copy = nullptr;
        if (pv) {
            const auto source = static_cast<BSTR>(pv);
            copy = SysAllocStringByteLen(static_cast<LPCSTR>(pv), SysStringByteLen(source));
            if (!copy)
                return E_OUTOFMEMORY;
        }
        FreeElement(psa, element);
        *static_cast<BSTR*>(element) = copy;
        return S_OK;
    }
    if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        auto* p = static_cast<IUnknown*>(pv);
        if (p)
            p->AddRef();
        FreeElement(psa, element);
        *static_cast<IUnknown**>(element) = p;
        return S_OK;
    }
    if (!pv)
        return E_INVALIDARG;
    if (psa->fFeatures & FADF_VARIANT)
        return VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(pv));
    std::memmove(element, pv, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (!psa || !ppvData)
        return E_INVALIDARG;
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    SAFEARRAY* copy =
        Allocate(psa->cDims, Bounds(psa), psa->cbElements, psa->fFeatures & kElementKinds);
    if (!copy)
        return E_OUTOFMEMORY;
    std::size_t count = 0;
    ElementCount(psa, &count);
    if (!(psa->fFeatures & kElementKinds)) {
        if (count > 0)
            std::memcpy(copy->pvData, psa->pvData, count * psa->cbElements);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const HRESULT hr = CopyElement(psa, ElementAt(psa, i), ElementAt(copy, i));
            if (FAILED(hr)) {
                SafeArrayDestroy(copy);  // the zeroed rest frees as nothing
                return hr;
            }
        }
    }
    *ppsaOut = copy;
    return S_OK;
}
