// Out-of-process activation: the class's LocalServer32 executable is reached over the session bus
// by the transport module, loaded here on first use so that the rest of the layer needs no Qt.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "com_internal.h"
#include "platform/local_server.h"

namespace {

// Bus-name elements allow letters, digits, '_' and '-', and must not start with a digit.
std::string BusElement(const std::string& text) {
    // Digits stay digits, so the text tells at once whether the element needs a lead.
    std::string element = text.empty() || (text[0] >= '0' && text[0] <= '9') ? "_" : "";
    for (char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        element += allowed ? c : '_';
    }
    return element;
}

std::string TransportPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ztr::com::LocalServerBusNameForProgId), &info) == 0 ||
        info.dli_fname == nullptr)
        return ztr::com::kLocalServerTransportModule;
    std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return path + ztr::com::kLocalServerTransportModule;
}

ztr::com::PFN_GetLocalServerObject LoadTransport() {
    static std::once_flag once;
    static ztr::com::PFN_GetLocalServerObject entry = nullptr;
    std::call_once(once, [] {
        // Kept for the process's life: proxies made by it may live until the end.
        void* module = dlopen(TransportPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr)
            entry = reinterpret_cast<ztr::com::PFN_GetLocalServerObject>(
                dlsym(module, ztr::com::kLocalServerTransportEntry));
    });
    return entry;
}

}  // namespace

namespace ztr::com {

namespace {

// The ProgID's elements made fit for a bus name, joined by dots; two elements at least.
std::string ProgIdElements(const std::string& progId) {
    std::string name;
    std::size_t start = 0;
    while (start <= progId.size()) {
        const std::size_t dot = progId.find('.', start);
        const std::string part =
            progId.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty()) {
            if (!name.empty())
                name += '.';
            name += BusElement(part);
        }
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (name.find('.') == std::string::npos)
        name = "Zontara.LocalServer." + (name.empty() ? std::string("_") : name);
    return name;
}

// The version-independent ProgID of the class, or a name made of its identifier.
std::string ClassProgId(REFCLSID rclsid) {
    const std::string classKey = "CLSID\\" + ztr::GuidToString(rclsid);
    std::optional<std::string> progId =
        ReadClassesRootText(classKey + "\\VersionIndependentProgID");
    if (!progId || progId->empty())
        progId = ReadClassesRootText(classKey + "\\ProgID");
    if (progId && !progId->empty())
        return *progId;
    std::string hex;
    for (char c : ztr::GuidToString(rclsid))
        if (c != '{' && c != '}' && c != '-')
            hex += c;
    return "Zontara.C" + hex;
}

}  // namespace

std::string LocalServerBusNameForProgId(const std::string& progId) {
    std::string name = ProgIdElements(progId);
    if (const char* registry = std::getenv("ZONTARA_REGISTRY");
        registry != nullptr && registry[0] != '\0') {
        char digest[20];
        std::snprintf(digest, sizeof digest, ".r%016zx", std::hash<std::string>{}(registry));
        name += digest;
    }
    return name;
}

std::string LocalServerBusName(REFCLSID rclsid) {
    return LocalServerBusNameForProgId(ClassProgId(rclsid));
}

std::string LocalServerRootPathForProgId(const std::string& progId) {
    // Appended to, not put after a literal: GCC 12 at -O3 takes "/" + a temporary string for an
    // overlapping copy (a false -Wrestrict).
    std::string path = "/";
    path += ProgIdElements(progId);
    for (char& c : path)
        if (c == '.' || c == '-')
            c = c == '.' ? '/' : '_';
    return path;
}

std::string LocalServerRootPath(REFCLSID rclsid) {
    return LocalServerRootPathForProgId(ClassProgId(rclsid));
}

HRESULT GetLocalServerClassObject(REFCLSID rclsid, DWORD clsContext, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if ((clsContext & CLSCTX_LOCAL_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    std::optional<std::string> executable =
        ReadClassesRootText("CLSID\\" + ztr::GuidToString(rclsid) + "\\LocalServer32");
    if (!executable)
        return REGDB_E_CLASSNOTREG;
    if (executable->empty())
        return CO_E_SERVER_EXEC_FAILURE;
    PFN_GetLocalServerObject entry = LoadTransport();
    if (entry == nullptr)
        return CO_E_SERVER_EXEC_FAILURE;
    return entry(rclsid, executable->c_str(), LocalServerBusName(rclsid).c_str(), riid, ppv);
}

}  // namespace ztr::com
