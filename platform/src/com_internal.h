// Pieces of the COM runtime shared between its source files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com.h"

namespace ztr::com {

// True when the calling thread may use COM: it initialised it, or another thread did (the
// implicit multithreaded apartment).
bool IsUsable();

// Removes every registered class object and hands over the runtime's references, which the
// caller releases (outside its own locks). Called when the last initialised thread has left.
std::vector<IUnknown*> TakeAllClassObjects();

// The class object registered in this process for rclsid and a context in clsContext, with a
// reference for the caller; nullptr when there is none.
IUnknown* FindRegisteredClassObject(REFCLSID rclsid, DWORD clsContext);

// The runtime's own classes (no registry entry needed); nullptr for any other class. The object
// is static: AddRef and Release are harmless but not needed.
IClassFactory* FindBuiltinClassObject(REFCLSID rclsid);

// The default value of HKEY_CLASSES_ROOT\<subKey> when it is text; nullopt when the key or the
// value is missing or not text.
std::optional<std::string> ReadClassesRootText(const std::string& subKey);
bool ClassesRootKeyExists(const std::string& subKey);

// The default value of HKEY_CLASSES_ROOT\CLSID\{rclsid}\InprocServer32, read once for all the
// threads asking for the class at the same moment.
std::optional<std::string> ReadInprocServerPath(REFCLSID rclsid);

// One in-process server library, loaded once and kept in the process's table of loaded servers.
struct LoadedServer;

// Keeps a server loaded while a caller is inside it: CoFreeUnusedLibraries never unloads a pinned
// server.
class ServerPin {
public:
    ServerPin() = default;
    explicit ServerPin(std::shared_ptr<LoadedServer> server);
    ServerPin(ServerPin&& other) noexcept = default;
    ServerPin& operator=(ServerPin&& other) noexcept;
    ServerPin(const ServerPin&) = delete;
    ServerPin& operator=(const ServerPin&) = delete;
    ~ServerPin();

    PFN_DllGetClassObject GetClassObjectEntry() const;
    const std::shared_ptr<LoadedServer>& Server() const { return server_; }

private:
    void Unpin();
    std::shared_ptr<LoadedServer> server_;
};

// Loads (or finds loaded) the library at `path` and pins it. CO_E_DLLNOTFOUND when it cannot be
// loaded, CO_E_ERRORINDLL when it does not export DllGetClassObject.
HRESULT PinServer(const std::string& path, ServerPin* pin);

// Classes already served by a loaded server are found again without reading the registry (a
// registry read costs microseconds; datatypes are created on scheduler threads). The memory of a
// class goes when its server is unloaded.
bool PinServerOfClass(REFCLSID rclsid, ServerPin* pin);
void RememberServerOfClass(REFCLSID rclsid, const ServerPin& pin);

// The class object of rclsid from any source, as CoGetClassObject finds it. When it comes from an
// in-process server, *pin keeps that server loaded until the caller has finished with it.
HRESULT GetClassObjectPinned(REFCLSID rclsid, DWORD clsContext, REFIID riid, void** ppv,
                             ServerPin* pin);

// Out-of-process activation (CLSCTX_LOCAL_SERVER, CLSCTX_REMOTE_SERVER) for a class that no
// in-process source served. Reached only for classes without an in-process server.
HRESULT GetLocalServerClassObject(REFCLSID rclsid, DWORD clsContext, REFIID riid, void** ppv);

}  // namespace ztr::com
