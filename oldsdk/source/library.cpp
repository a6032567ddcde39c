#include "zontara/oldsdk/library.h"

namespace {

// Written once, while the library loads (the loader serialises that), and only read afterwards.
HINSTANCE g_hInstance = nullptr;
GUID g_libID = GUID_NULL;
const ZtrTypedInterface* g_pTypedInterfaces = nullptr;
int g_nTypedInterfaces = 0;

}  // namespace

void ZtrOldInitInstance(HINSTANCE hInstance, const GUID& libID,
                        const ZtrTypedInterface* pTypedInterfaces, int nTypedInterfaces) {
    g_hInstance = hInstance;
    g_libID = libID;
    const bool hasList = pTypedInterfaces != nullptr && nTypedInterfaces > 0;
    g_pTypedInterfaces = hasList ? pTypedInterfaces : nullptr;
    g_nTypedInterfaces = hasList ? nTypedInterfaces : 0;
}

HINSTANCE ZtrOldGetInstanceHandle() {
    return g_hInstance;
}

const GUID& ZtrOldGetLibID() {
    return g_libID;
}

const ZtrTypedInterface* ZtrOldGetTypedInterfaces(int* pCount) {
    *pCount = g_nTypedInterfaces;
    return g_pTypedInterfaces;
}
