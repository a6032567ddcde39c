// A second process for the registry tests: writes and reads keys on command.
//
//   set ROOT PATH NAME TEXT      writes a REG_SZ value (creating the key)
//   get ROOT PATH NAME           prints the value's text
//   write PATH PREFIX COUNT      COUNT DWORD values PREFIX_i in HKCU\PATH and COUNT values v_i in
//                                HKCU\PATH\PREFIX, each write its own call
//   count PATH                   prints the number of values of HKCU\PATH
//   probe ROOT                   tries to read, create and write a few times and prints codes
//
// Failures print "error CODE: TEXT" and exit with 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry.h"

namespace {

HKEY Root(const std::string& name) {
    if (name == "HKCR")
        return HKEY_CLASSES_ROOT;
    if (name == "HKLM")
        return HKEY_LOCAL_MACHINE;
    return HKEY_CURRENT_USER;
}

int Failed(LONG code) {
    std::printf("error %d: %s\n", static_cast<int>(code), ztr::LastRegistryErrorText().c_str());
    return 1;
}

HKEY Create(HKEY root, const std::string& path, LONG& r) {
    HKEY key = nullptr;
    r = RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr);
    return key;
}

int Set(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
    LONG r = ERROR_SUCCESS;
    HKEY key = Create(root, path, r);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    r = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? 0 : Failed(r);
}

int Get(HKEY root, const std::string& path, const std::string& name) {
    HKEY key = nullptr;
    LONG r = RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    char text[4096];
    DWORD size = sizeof text;
    r = RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    std::printf("%s\n", text);
    return 0;
}

int Write(const std::string& path, const std::string& prefix, int count) {
    LONG r = ERROR_SUCCESS;
    HKEY shared = Create(HKEY_CURRENT_USER, path, r);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    HKEY own = Create(shared, prefix, r);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    for (int i = 0; i < count && r == ERROR_SUCCESS; ++i) {
        DWORD value = static_cast<DWORD>(i);
        std::string name = prefix + "_" + std::to_string(i);
        r = RegSetValueEx(shared, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                          sizeof value);
        if (r == ERROR_SUCCESS) {
            name = "v_" + std::to_string(i);
            r = RegSetValueEx(own, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                              sizeof value);
        }
    }
    RegCloseKey(own);
    RegCloseKey(shared);
    return r == ERROR_SUCCESS ? 0 : Failed(r);
}

int Count(const std::string& path) {
    HKEY key = nullptr;
    LONG r = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    DWORD values = 0;
    r = RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                        nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS)
        return Failed(r);
    std::printf("%u\n", static_cast<unsigned>(values));
    return 0;
}

int Probe(HKEY root) {
    for (int i = 0; i < 3; ++i) {
        HKEY key = nullptr;
        LONG r = RegOpenKeyEx(root, "Software", 0, KEY_READ, &key);
        std::printf("open %d: %s\n", static_cast<int>(r), ztr::LastRegistryErrorText().c_str());
        if (r == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    LONG r = ERROR_SUCCESS;
    HKEY key = Create(root, "Software\\Probe", r);
    std::printf("create %d\n", static_cast<int>(r));
    if (key)
        RegCloseKey(key);
    DWORD value = 1;
    r = RegSetValueEx(root, "Probe", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value);
    std::printf("set %d\n", static_cast<int>(r));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "set" && argc == 6)
        return Set(Root(argv[2]), argv[3], argv[4], argv[5]);
    if (command == "get" && argc == 5)
        return Get(Root(argv[2]), argv[3], argv[4]);
    if (command == "write" && argc == 5)
        return Write(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "count" && argc == 3)
        return Count(argv[2]);
    if (command == "probe" && argc == 3)
        return Probe(Root(argv[2]));
    std::fprintf(stderr, "usage: registry_helper set|get|write|count|probe ...\n");
    return 2;
}
