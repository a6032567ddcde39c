// Registration of one component of the older SDK generation. The keys and values are the current
// SDK's (zontara/sdk/registration.h), with these differences: the TypeLib key is always written,
// the version-independent ProgID is a key of its own, no linkColorRef and no CommonTasks are
// written, and the result of a key write is never tested.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// Writes every entry of one component, then the two component categories and the class under its
// own category (skipped when the component categories manager is not available). The exports
// pass "Free" as the threading model. S_OK; E_FAIL, with nothing written, when the library's path
// cannot be read (a class key naming no file would be a registration that cannot load).
HRESULT ZtrOldRegisterServer(HMODULE hModule, const CLSID* pCLSID, LPCSTR registryName,
                             LPCSTR verIndProgID, LPCSTR progID, LPCSTR threadingModel,
                             BOOL isDatatype, LPCSTR version, LPCSTR libraries);

// Deletes the trees CLSID\{clsid}, <VerIndProgID> and <ProgID>, in this order. The two
// Interface\{...} keys and the component categories stay. S_OK.
HRESULT ZtrOldUnregisterServer(const CLSID* pCLSID, LPCSTR verIndProgID, LPCSTR progID);
