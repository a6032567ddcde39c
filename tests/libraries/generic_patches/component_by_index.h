// Registration of one component of a plug-in by its index in the library's component list, as a
// component tool does it: the way to offer a record that the library leaves out of its own
// registration (DllRegisterServer registers only the records flagged for it).
#pragma once

#include "platform/guid.h"

namespace genpatch {

// Finds the component of the class among the library's indexes and writes (bRegister) or removes
// its registry entries; false when the library, its exports or the class cannot be found, or the
// library refuses.
bool SetComponentRegistered(const char* pszLibraryPath, REFCLSID clsid, bool bRegister);

}  // namespace genpatch
