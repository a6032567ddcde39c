// Class-id text and ProgIDs.
#include <cstring>
#include <string>

#include "com_internal.h"

namespace {

HRESULT CopyToTaskMemory(const std::string& text, LPSTR* out) {
    auto* copy = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *out = copy;
    return S_OK;
}

}  // namespace

HRESULT StringFromCLSID(REFCLSID clsid, LPSTR* text) {
    if (text == nullptr)
        return E_INVALIDARG;
    *text = nullptr;
    return CopyToTaskMemory(ztr::GuidToString(clsid), text);
}

HRESULT StringFromIID(REFIID iid, LPSTR* text) {
    return StringFromCLSID(iid, text);
}

HRESULT IIDFromString(LPCSTR text, LPGUID iid) {
    if (iid == nullptr)
        return E_INVALIDARG;
    if (text == nullptr) {
        *iid = IID_NULL;
        return S_OK;
    }
    return ztr::GuidFromString(text, iid) ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromProgID(LPCSTR progId, LPCLSID clsid) {
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    if (*progId == '\0')
        return CO_E_CLASSSTRING;
    std::optional<std::string> text =
        ztr::com::ReadClassesRootText(std::string(progId) + "\\CLSID");
    if (!text || !ztr::GuidFromString(*text, clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPSTR* progId) {
    if (progId == nullptr)
        return E_INVALIDARG;
    *progId = nullptr;
    std::optional<std::string> text =
        ztr::com::ReadClassesRootText("CLSID\\" + ztr::GuidToString(clsid) + "\\ProgID");
    if (!text || text->empty())
        return REGDB_E_CLASSNOTREG;
    return CopyToTaskMemory(*text, progId);
}

HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid) {
    if (clsid == nullptr)
        return E_INVALIDARG;
    if (text == nullptr) {
        *clsid = CLSID_NULL;
        return S_OK;
    }
    if (ztr::GuidFromString(text, clsid))
        return S_OK;
    // Braced text that is no class id is malformed, not a ProgID.
    if (text[0] == '{')
        return CO_E_CLASSSTRING;
    return CLSIDFromProgID(text, clsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
}
