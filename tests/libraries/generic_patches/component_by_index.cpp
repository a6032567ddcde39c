#include "component_by_index.h"

#include "platform/module.h"
#include "zontara/sdk/plugin_exports.h"

namespace genpatch {

bool SetComponentRegistered(const char* pszLibraryPath, REFCLSID clsid, bool bRegister) {
    // Left loaded for the rest of the test program: COM loads the same library to create the
    // blocks, and a library that links the GUI toolkit is not unloaded safely while in use.
    HMODULE hLibrary = LoadLibrary(pszLibraryPath);
    if (hLibrary == nullptr)
        return false;
    auto pfnCount = reinterpret_cast<ZTR_PFN_GetNumOfComponents>(
        GetProcAddress(hLibrary, "GetNumOfComponents"));
    auto pfnClass = reinterpret_cast<ZTR_PFN_GetCLSID>(GetProcAddress(hLibrary, "GetCLSID"));
    auto pfnWrite = bRegister ? reinterpret_cast<ZTR_PFN_RegisterComponent>(
                                    GetProcAddress(hLibrary, "RegisterComponent"))
                              : reinterpret_cast<ZTR_PFN_UnregisterComponent>(
                                    GetProcAddress(hLibrary, "UnregisterComponent"));
    if (pfnCount == nullptr || pfnClass == nullptr || pfnWrite == nullptr)
        return false;
    for (int i = 0; i < pfnCount(); ++i) {
        const CLSID* pClass = pfnClass(i);
        if (pClass != nullptr && IsEqualCLSID(*pClass, clsid))
            return pfnWrite(i) != FALSE;
    }
    return false;
}

}  // namespace genpatch
