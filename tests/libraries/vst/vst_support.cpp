#include "vst_support.h"

#include <mutex>

#include "generic_environment.h"
#include "platform/gui/message_box.h"
#include "vst_names.h"

#include <dlfcn.h>

namespace vsttest {

namespace {

std::mutex g_lock;
std::vector<std::string> g_messages;

void Record(LPCSTR /*caption*/, LPCSTR text, UINT /*type*/) {
    std::lock_guard guard(g_lock);
    g_messages.emplace_back(text);
}

[[maybe_unused]] const bool kHooked = (ztr::SetMessageLogHook(&Record), true);

}  // namespace

void* ExportAddress(const char* name) {
    return dlsym(gentest::LibraryHandle(), name);
}

std::string ClassesText(const std::string& key, const char* value) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return "<missing>";
    }
    char text[1100] = {};
    DWORD size = sizeof text - 1;
    const LONG result =
        RegQueryValueEx(handle, value, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(text) : "<missing>";
}

bool ClassKeyExists(REFCLSID clsid) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(clsid)).c_str(), 0, KEY_READ,
                     &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

void SetText(HKEY root, const std::string& key, const char* value, const std::string& text) {
    HKEY handle = nullptr;
    RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    RegSetValueEx(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>(text.size() + 1));
    RegCloseKey(handle);
}

std::vector<std::string> TakeMessages() {
    std::lock_guard guard(g_lock);
    std::vector<std::string> taken;
    taken.swap(g_messages);
    return taken;
}

CLSID PluginClsid(const std::string& name) {
    using namespace ztr::vst;
    if (name == "TinySynth") {
        return ComponentClsid(SubFolderLibraryPath(kRootLibraryPath, "Instruments.Test"), name);
    }
    return ComponentClsid(kRootLibraryPath, name);
}

}  // namespace vsttest
