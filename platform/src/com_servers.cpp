// The process's table of loaded in-process servers.
//
// The table lock is never held while a library runs code of its own (its static initialisers in
// dlopen, its destructors in dlclose, DllGetClassObject, DllCanUnloadNow): a plug-in may create
// objects of other plug-ins through COM from any of them, and the dynamic loader's own lock would
// otherwise be taken in the opposite order by another thread.
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "com_internal.h"

namespace ztr::com {

struct LoadedServer {
    std::string path;
    void* handle = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    // Callers inside the server. Raised only under the table lock; the unloader checks it there.
    std::atomic<int> pins{0};
    // Pins ever taken (under the table lock): tells the unloader whether anybody entered the
    // server while it was asking DllCanUnloadNow.
    std::uint64_t uses = 0;
};

namespace {

struct ServerTable {
    // One unloading pass at a time: a second pass could otherwise still be asking a server the
    // first has just unloaded.
    std::mutex passMutex;
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<LoadedServer>> byPath;
    std::unordered_map<CLSID, std::shared_ptr<LoadedServer>, GuidHash> byClass;
};

ServerTable& Table() {
    // Never destroyed: libraries keep running code during the process's static destruction.
    static ServerTable* table = new ServerTable;
    return *table;
}

template <class Map, class Key>
std::shared_ptr<LoadedServer> FindAndPin(Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end())
        return nullptr;
    it->second->pins.fetch_add(1, std::memory_order_relaxed);
    ++it->second->uses;
    return it->second;
}

// Loads the library outside the table lock. Null with *result set on failure.
std::shared_ptr<LoadedServer> Load(const std::string& path, HRESULT* result) {
    void* handle = nullptr;
    {
        // The dynamic loader already serialises loads under a recursive lock of its own while a
        // library's constructors run; taking one here as well states that order where the thread
        // sanitizer can see it, so a second thread's first call into a library that another
        // thread is still constructing is not mistaken for a race.
        static std::recursive_mutex loadLock;
        std::lock_guard loading(loadLock);
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        *result = CO_E_DLLNOTFOUND;
        return nullptr;
    }
    auto getClassObject =
        reinterpret_cast<PFN_DllGetClassObject>(dlsym(handle, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        dlclose(handle);
        *result = CO_E_ERRORINDLL;
        return nullptr;
    }
    auto server = std::make_shared<LoadedServer>();
    server->path = path;
    server->handle = handle;
    server->getClassObject = getClassObject;
    server->canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(handle, "DllCanUnloadNow"));
    *result = S_OK;
    return server;
}

}  // namespace

ServerPin::ServerPin(std::shared_ptr<LoadedServer> server) : server_(std::move(server)) {}

ServerPin& ServerPin::operator=(ServerPin&& other) noexcept {
    if (this != &other) {
        Unpin();
        server_ = std::move(other.server_);
    }
    return *this;
}

ServerPin::~ServerPin() {
    Unpin();
}

void ServerPin::Unpin() {
    if (server_) {
        server_->pins.fetch_sub(1, std::memory_order_release);
        server_.reset();
    }
}

PFN_DllGetClassObject ServerPin::GetClassObjectEntry() const {
    return server_ ? server_->getClassObject : nullptr;
}

HRESULT PinServer(const std::string& path, ServerPin* pin) {
    ServerTable& table = Table();
    {
        std::lock_guard lock(table.mutex);
        if (auto server = FindAndPin(table.byPath, path)) {
            *pin = ServerPin(std::move(server));
            return S_OK;
        }
    }
    HRESULT result = S_OK;
    std::shared_ptr<LoadedServer> loaded = Load(path, &result);
    if (!loaded)
        return result;
    std::shared_ptr<LoadedServer> server;
    {
        std::lock_guard lock(table.mutex);
        // Another thread may have loaded it meanwhile: keep the first entry, so the table holds
        // one dlopen reference per library.
        server = FindAndPin(table.byPath, path);
        if (!server) {
            loaded->pins.store(1, std::memory_order_relaxed);
            loaded->uses = 1;
            table.byPath.emplace(path, loaded);
            server = loaded;
            loaded.reset();
        }
    }
    if (loaded)
        dlclose(loaded->handle);
    *pin = ServerPin(std::move(server));
    return S_OK;
}

bool PinServerOfClass(REFCLSID rclsid, ServerPin* pin) {
    ServerTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::shared_ptr<LoadedServer> server = FindAndPin(table.byClass, rclsid);
    if (!server)
        return false;
    *pin = ServerPin(std::move(server));
    return true;
}

void RememberServerOfClass(REFCLSID rclsid, const ServerPin& pin) {
    ServerTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The pin kept the server in the table; remembering a server that had left would keep it
    // from being loaded again.
    auto it = table.byPath.find(pin.Server()->path);
    if (it != table.byPath.end() && it->second == pin.Server())
        table.byClass[rclsid] = pin.Server();
}

}  // namespace ztr::com

void CoFreeUnusedLibraries() {
    using ztr::com::LoadedServer;
    ztr::com::ServerTable& table = ztr::com::Table();
    std::lock_guard pass(table.passMutex);
    struct Candidate {
        std::shared_ptr<LoadedServer> server;
        std::uint64_t uses;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard lock(table.mutex);
        for (const auto& [path, server] : table.byPath) {
            // A pinned server is in use right now; its answer would already be stale.
            if (server->canUnloadNow != nullptr &&
                server->pins.load(std::memory_order_acquire) == 0)
                candidates.push_back({server, server->uses});
        }
    }
    std::vector<void*> unloaded;
    for (const Candidate& candidate : candidates) {
        if (candidate.server->canUnloadNow() != S_OK)
            continue;
        std::lock_guard lock(table.mutex);
        // Anybody who entered the server since the question may have made an object the answer
        // did not count: keep the server then.
        auto it = table.byPath.find(candidate.server->path);
        if (it == table.byPath.end() || it->second != candidate.server ||
            candidate.server->uses != candidate.uses)
            continue;
        table.byPath.erase(it);
        std::erase_if(table.byClass,
                      [&](const auto& entry) { return entry.second == candidate.server; });
        unloaded.push_back(candidate.server->handle);
    }
    for (void* handle : unloaded)
        dlclose(handle);
}
