// Class objects registered by this process with CoRegisterClassObject.
#include <mutex>
#include <vector>

#include "com_internal.h"

namespace {

struct Registration {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    DWORD contexts;
    bool suspended;
};

struct ClassTable {
    std::mutex mutex;
    // In registration order: the first registration of a class wins.
    std::vector<Registration> entries;
    DWORD lastCookie = 0;
};

ClassTable& Table() {
    // Never destroyed: plug-ins may still revoke during the process's static destruction.
    static ClassTable* table = new ClassTable;
    return *table;
}

DWORD ServedContexts(DWORD clsContext, DWORD flags) {
    // A multiple-use local-server registration also serves the process itself, as on Windows;
    // REGCLS_MULTI_SEPARATE asks for exactly the contexts given.
    if ((flags & REGCLS_MULTIPLEUSE) != 0 && (flags & REGCLS_MULTI_SEPARATE) == 0 &&
        (clsContext & CLSCTX_LOCAL_SERVER) != 0)
        clsContext |= CLSCTX_INPROC_SERVER;
    return clsContext;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* object, DWORD clsContext, DWORD flags,
                              LPDWORD cookie) {
    if (cookie == nullptr)
        return E_INVALIDARG;
    *cookie = 0;
    if (object == nullptr)
        return E_INVALIDARG;
    if (!ztr::com::IsUsable())
        return CO_E_NOTINITIALIZED;
    object->AddRef();
    ClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (++table.lastCookie == 0)
        ++table.lastCookie;
    table.entries.push_back({table.lastCookie, rclsid, object, ServedContexts(clsContext, flags),
                             (flags & REGCLS_SUSPENDED) != 0});
    *cookie = table.lastCookie;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    if (!ztr::com::IsUsable())
        return CO_E_NOTINITIALIZED;
    IUnknown* object = nullptr;
    {
        ClassTable& table = Table();
        std::lock_guard lock(table.mutex);
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (it->cookie == cookie) {
                object = it->object;
                table.entries.erase(it);
                break;
            }
        }
    }
    if (object == nullptr)
        return CO_E_OBJNOTREG;
    object->Release();
    return S_OK;
}

HRESULT CoResumeClassObjects() {
    ClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (Registration& entry : table.entries)
        entry.suspended = false;
    return S_OK;
}

namespace ztr::com {

IUnknown* FindRegisteredClassObject(REFCLSID rclsid, DWORD clsContext) {
    ClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (const Registration& entry : table.entries) {
        if (!entry.suspended && (entry.contexts & clsContext) != 0 &&
            IsEqualCLSID(entry.clsid, rclsid)) {
            entry.object->AddRef();
            return entry.object;
        }
    }
    return nullptr;
}

std::vector<IUnknown*> TakeAllClassObjects() {
    ClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::vector<IUnknown*> objects;
    objects.reserve(table.entries.size());
    for (const Registration& entry : table.entries)
        objects.push_back(entry.object);
    table.entries.clear();
    return objects;
}

}  // namespace ztr::com
