#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

thread_local std::string t_lastModuleError;

void FailWith(DWORD error, const char* text) {
    t_lastModuleError = text != nullptr ? text : "";
    SetLastError(error);
}

// The handle dlopen(NULL) gives: the program and, for symbol look-ups, its global scope.
void* Program() {
    static void* const program = dlopen(nullptr, RTLD_LAZY);
    return program;
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// The folder holding this library: the program's own libraries sit beside it.
const std::string& LibraryFolder() {
    static const std::string folder = [] {
        Dl_info info{};
        if (dladdr(&ztr::detail::kThisModuleAnchor, &info) == 0 || info.dli_fname == nullptr) {
            return std::string();
        }
        return std::filesystem::absolute(info.dli_fname).parent_path().string();
    }();
    return folder;
}

std::string ResolveLibraryPath(const std::string& name) {
    std::error_code error;
    if (name.find('/') != std::string::npos) {
        const std::filesystem::path absolute = std::filesystem::absolute(name, error);
        return error ? name : absolute.string();
    }
    if (!LibraryFolder().empty()) {
        const std::filesystem::path beside = std::filesystem::path(LibraryFolder()) / name;
        if (std::filesystem::exists(beside, error)) {
            return beside.string();
        }
    }
    return name;  // the system's search: LD_LIBRARY_PATH, run paths, the loader's cache
}

// A reference-neutral handle to a library that is already loaded.
HMODULE HandleOfLoaded(const char* path) {
    void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle;
}

// The loader's record of the module whose image holds address; NULL when none does.
const link_map* LinkMapOf(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return map;
}

// The program's own link map has no name.
bool IsProgram(const link_map& map) {
    return map.l_name == nullptr || map.l_name[0] == '\0';
}

struct LoadedLibraryQuery {
    std::string wanted;  // a file name, or an absolute path when byPath
    bool byPath;
    std::string found;
};

int MatchLoadedLibrary(dl_phdr_info* info, std::size_t, void* data) {
    auto* query = static_cast<LoadedLibraryQuery*>(data);
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') {
        return 0;
    }
    const std::filesystem::path loaded(info->dlpi_name);
    std::error_code error;
    const bool match = query->byPath ? std::filesystem::equivalent(query->wanted, loaded, error)
                                     : loaded.filename() == query->wanted;
    if (!match) {
        return 0;
    }
    query->found = info->dlpi_name;
    return 1;
}

}  // namespace

HMODULE LoadLibrary(LPCSTR fileName) {
    if (fileName == nullptr || fileName[0] == '\0') {
        FailWith(ERROR_MOD_NOT_FOUND, "no library name given");
        return nullptr;
    }
    const std::string path = ResolveLibraryPath(fileName);
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        FailWith(ERROR_MOD_NOT_FOUND, dlerror());
    }
    return handle;
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) {
        FailWith(ERROR_INVALID_HANDLE, "no library handle given");
        return FALSE;
    }
    dlerror();
    if (dlclose(module) != 0) {
        FailWith(ERROR_INVALID_HANDLE, dlerror());
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Windows passes an export's ordinal in place of the name; this loader knows names only.
    if (reinterpret_cast<std::uintptr_t>(procName) < 0x10000) {
        FailWith(ERROR_PROC_NOT_FOUND, "exports are found by name only");
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(module != nullptr ? module : Program(), procName);
    const char* error = dlerror();
    if (error != nullptr || symbol == nullptr) {
        FailWith(ERROR_PROC_NOT_FOUND,
                 error != nullptr ? error : (std::string(procName) + ": null export").c_str());
        return nullptr;
    }
    FARPROC procedure;
    static_assert(sizeof procedure == sizeof symbol);
    std::memcpy(&procedure, &symbol, sizeof procedure);
    return procedure;
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (module != nullptr && module != Program()) {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
            FailWith(ERROR_MOD_NOT_FOUND, dlerror());
            return 0;
        }
        path = map->l_name != nullptr ? map->l_name : "";
    }
    if (path.empty()) {
        path = ProgramPath();
    }
    if (path.empty()) {
        FailWith(ERROR_FILE_NOT_FOUND, "the program's path is unknown");
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (moduleName == nullptr) {
        return Program();
    }
    LoadedLibraryQuery query{moduleName, std::strchr(moduleName, '/') != nullptr, {}};
    dl_iterate_phdr(MatchLoadedLibrary, &query);
    HMODULE handle = query.found.empty() ? nullptr : HandleOfLoaded(query.found.c_str());
    if (handle == nullptr) {
        FailWith(ERROR_MOD_NOT_FOUND, (std::string(moduleName) + ": not loaded").c_str());
    }
    return handle;
}

namespace ztr {

HMODULE ModuleOfAddress(const void* address) {
    const link_map* map = LinkMapOf(address);
    if (map == nullptr) {
        return nullptr;
    }
    if (IsProgram(*map)) {
        return Program();
    }
    return HandleOfLoaded(map->l_name);
}

bool KeepLoaded(const void* address) {
    const link_map* map = LinkMapOf(address);
    if (map == nullptr) {
        return false;
    }
    if (IsProgram(*map)) {
        return true;  // the program itself
    }
    // The reference this takes is never given back; RTLD_NODELETE keeps the library even if
    // someone else closes it once too often.
    return dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

std::string LastModuleErrorText() {
    return t_lastModuleError;
}

std::string ProgramLibraryFolder() {
    return LibraryFolder();
}

}  // namespace ztr
