#include "asio_host.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "asio_driver.h"
#include "platform/com.h"
#include "platform/registry.h"

namespace ztr::asio {

namespace {

// The one loaded driver of the process, and the same driver as `current` once ASIOInit succeeded
// on it. The driver's functions read `current` without the lock, as the driver's thread calls one
// of them at every buffer switch (the lock never covered the call itself anyway).
struct LoadedDriver {
    std::mutex lock;
    std::unique_ptr<AsioDriver> driver;
    std::atomic<AsioDriver*> current{nullptr};

    // With the lock held.
    void SetInitialised(bool initialised) {
        current.store(initialised ? driver.get() : nullptr, std::memory_order_release);
    }
};

LoadedDriver& Loaded() {
    static LoadedDriver loaded;
    return loaded;
}

AsioDriver* Current() {
    return Loaded().current.load(std::memory_order_acquire);
}

class Key {
public:
    Key(HKEY parent, const char* path) {
        if (RegOpenKeyEx(parent, path, 0, KEY_READ, &m_key) != ERROR_SUCCESS) {
            m_key = nullptr;
        }
    }
    ~Key() {
        if (m_key != nullptr) {
            RegCloseKey(m_key);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

std::string ListEntry(const char* name) {
    return std::string(kDriverListKey) + "\\" + name;
}

}  // namespace

DWORD DriverSetting(HKEY key, const char* name, DWORD fallback) {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    if (key == nullptr ||
        RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        return fallback;
    }
    return value;
}

std::unique_ptr<AsioDriver> MakeDriver(REFCLSID clsid, HKEY key) {
    if (clsid == CLSID_JackAsioDriver) {
        return MakeJackDriver(key);
    }
    if (clsid == CLSID_TestAsioDriver) {
        return MakeTestDriver(key);
    }
    return nullptr;
}

AsioDrivers::AsioDrivers() {
    Key list(HKEY_LOCAL_MACHINE, kDriverListKey);
    if (list.get() == nullptr) {
        return;
    }
    char name[260];
    for (DWORD index = 0; RegEnumKey(list.get(), index, name, sizeof name) == ERROR_SUCCESS;
         ++index) {
        m_names.emplace_back(name);
    }
}

AsioDrivers::~AsioDrivers() {
    LoadedDriver& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    loaded.SetInitialised(false);
    loaded.driver.reset();
}

bool AsioDrivers::asioGetDriverName(int index, char* name, int size) const {
    if (size <= 0) {
        return false;
    }
    name[0] = '\0';
    if (index < 0 || index >= asioGetNumDev()) {
        return false;
    }
    const std::string& full = m_names[static_cast<std::size_t>(index)];
    const auto room = static_cast<std::size_t>(size - 1);
    if (full.size() <= room) {
        std::memcpy(name, full.c_str(), full.size() + 1);
    } else {
        std::string cut = full.substr(0, room >= 3 ? room - 3 : 0) + "...";
        cut.resize(room);
        std::memcpy(name, cut.c_str(), cut.size() + 1);
    }
    return true;
}

std::vector<std::string> DriverNames() {
    std::vector<std::string> names;
    AsioDrivers drivers;
    char name[260];
    for (int d = 0; d < drivers.asioGetNumDev(); ++d) {
        if (drivers.asioGetDriverName(d, name, sizeof name)) {
            names.emplace_back(name);
        }
    }
    return names;
}

bool loadAsioDriver(const char* name) {
    Key key(HKEY_LOCAL_MACHINE, ListEntry(name).c_str());
    char text[64] = {};
    DWORD type = 0;
    DWORD bytes = sizeof text;
    if (key.get() == nullptr ||
        RegQueryValueEx(key.get(), "clsid", nullptr, &type, reinterpret_cast<BYTE*>(text),
                        &bytes) != ERROR_SUCCESS) {
        return false;
    }
    CLSID clsid{};
    if (FAILED(CLSIDFromString(text, &clsid))) {
        return false;
    }
    std::unique_ptr<AsioDriver> driver = MakeDriver(clsid, key.get());
    if (driver == nullptr) {
        return false;
    }
    LoadedDriver& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    loaded.SetInitialised(false);
    loaded.driver = std::move(driver);
    return true;
}

ASIOError ASIOInit(ASIODriverInfo* info) {
    LoadedDriver& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    if (loaded.driver == nullptr || info == nullptr) {
        return ASE_NotPresent;
    }
    std::string error;
    const bool initialised = loaded.driver->Init(info->sysRef, &error);
    loaded.SetInitialised(initialised);
    std::snprintf(info->errorMessage, sizeof info->errorMessage, "%s", error.c_str());
    return initialised ? ASE_OK : ASE_NotPresent;
}

ASIOError ASIOExit() {
    LoadedDriver& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    loaded.SetInitialised(false);
    return ASE_OK;
}

ASIOError ASIOGetChannels(LONG* numInputChannels, LONG* numOutputChannels) {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->GetChannels(numInputChannels, numOutputChannels)
                             : ASE_NotPresent;
}

ASIOError ASIOGetBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->GetBufferSize(minSize, maxSize, preferredSize, granularity)
                             : ASE_NotPresent;
}

ASIOError ASIOSetSampleRate(double sampleRate) {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->SetSampleRate(sampleRate) : ASE_NotPresent;
}

ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            const ASIOCallbacks* callbacks) {
    AsioDriver* driver = Current();
    return driver != nullptr
               ? driver->CreateBuffers(bufferInfos, numChannels, bufferSize, callbacks)
               : ASE_NotPresent;
}

ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info) {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->GetChannelInfo(info) : ASE_NotPresent;
}

ASIOError ASIOStart() {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->Start() : ASE_NotPresent;
}

ASIOError ASIOStop() {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->Stop() : ASE_NotPresent;
}

ASIOError ASIOGetSamplePosition(ULONGLONG* samplePosition, ULONGLONG* systemTime) {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->GetSamplePosition(samplePosition, systemTime)
                             : ASE_NotPresent;
}

ASIOError ASIODisposeBuffers() {
    AsioDriver* driver = Current();
    return driver != nullptr ? driver->DisposeBuffers() : ASE_NotPresent;
}

bool RegisterDriver(const char* name, REFCLSID clsid, const char* description) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, ListEntry(name).c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        return false;
    }
    LPSTR text = nullptr;
    bool ok = SUCCEEDED(StringFromCLSID(clsid, &text));
    ok = ok && RegSetValueEx(key, "clsid", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
    ok = ok &&
         RegSetValueEx(key, "description", 0, REG_SZ, reinterpret_cast<const BYTE*>(description),
                       static_cast<DWORD>(std::strlen(description) + 1)) == ERROR_SUCCESS;
    if (text != nullptr) {
        CoTaskMemFree(text);
    }
    RegCloseKey(key);
    return ok;
}

void UnregisterDriver(const char* name) {
    RegDeleteTree(HKEY_LOCAL_MACHINE, ListEntry(name).c_str());
}

}  // namespace ztr::asio
