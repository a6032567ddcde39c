// ztr-regsvr [-u] [-s] LIBRARY...
//
// Loads each library and calls its DllRegisterServer (DllUnregisterServer with -u). The library is
// loaded by its absolute path, so that a server that asks the loader for its own file name writes
// that path to InprocServer32. Failures go to standard error; -s silences the success lines.
//
// Exit status, as the system's registration tool reports it: 0 success, 1 bad arguments, 2 COM
// could not be initialised, 3 a library is missing or cannot be loaded, 4 it lacks the entry
// point, 5 the entry point failed. With several libraries every one is tried and the status is
// that of the first failure.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitComInit = 2;
constexpr int kExitLoad = 3;
constexpr int kExitEntryPoint = 4;
constexpr int kExitServerFailed = 5;

struct Options {
    bool unregister = false;
    bool silent = false;
};

void PrintUsage() {
    std::fputs(
        "usage: ztr-regsvr [-u] [-s] LIBRARY...\n"
        "  -u  unregister (call DllUnregisterServer)\n"
        "  -s  silent: print nothing on success\n",
        stderr);
}

int Process(const char* given, const Options& options) {
    const char* entryName = options.unregister ? "DllUnregisterServer" : "DllRegisterServer";
    char resolved[PATH_MAX];
    if (realpath(given, resolved) == nullptr) {
        std::fprintf(stderr, "ztr-regsvr: cannot find %s: %s\n", given, std::strerror(errno));
        return kExitLoad;
    }
    void* library = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "ztr-regsvr: cannot load %s: %s\n", resolved, dlerror());
        return kExitLoad;
    }
    auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(library, entryName));
    if (entry == nullptr) {
        std::fprintf(stderr, "ztr-regsvr: %s does not export %s\n", resolved, entryName);
        dlclose(library);
        return kExitEntryPoint;
    }
    HRESULT result = entry();
    // The library stays loaded until the tool exits: a plug-in that links a toolkit cannot always
    // be unloaded cleanly (its dependencies keep start-up allocations), and the process ends now.
    if (FAILED(result)) {
        std::fprintf(stderr, "ztr-regsvr: %s in %s failed: 0x%08X\n", entryName, resolved,
                     static_cast<unsigned>(result));
        return kExitServerFailed;
    }
    if (!options.silent)
        std::printf("%s in %s succeeded.\n", entryName, resolved);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int option;
    while ((option = getopt(argc, argv, "us")) != -1) {
        switch (option) {
            case 'u':
                options.unregister = true;
                break;
            case 's':
                options.silent = true;
                break;
            default:
                PrintUsage();
                return kExitUsage;
        }
    }
    if (optind >= argc) {
        PrintUsage();
        return kExitUsage;
    }

    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(init)) {
        std::fprintf(stderr, "ztr-regsvr: cannot initialise COM: 0x%08X\n",
                     static_cast<unsigned>(init));
        return kExitComInit;
    }
    int status = 0;
    for (int i = optind; i < argc; ++i) {
        int outcome = Process(argv[i], options);
        if (status == 0)
            status = outcome;
    }
    CoUninitialize();
    return status;
}
