// Registry reads on the paths the program takes at start-up: one value by path with a handle kept
// open and with a fresh open each time, and the catalog's read of every registered class.
//
// The hives are made in a temporary folder (ZONTARA_REGISTRY) before anything is timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/registry.h"

namespace {

constexpr int kClasses = 1000;
std::vector<std::string> g_classIds;

HKEY Create(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        std::exit(1);
    }
    return key;
}

void SetText(HKEY key, const char* name, const std::string& text) {
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>(text.size() + 1));
}

// 1,000 class keys as registration writes them, each with six values and two subkeys, written
// machine-wide through HKEY_CLASSES_ROOT; one per-user setting.
void Populate() {
    for (int i = 0; i < kClasses; ++i) {
        std::string clsid = ztr::GuidToString(ztr::NewGuid());
        g_classIds.push_back(clsid);
        HKEY cls = Create(HKEY_CLASSES_ROOT, "CLSID\\" + clsid);
        std::string progId = "Vendor.Library.Block" + std::to_string(i) + ".1";
        SetText(cls, nullptr, "Block " + std::to_string(i));
        SetText(cls, "Version", "1.0");
        SetText(cls, "ZtrLibraries", "Imaging.Filters");
        SetText(cls, "ProgIDText", progId);
        SetText(cls, "AppID", clsid);
        DWORD color = 0x00FF8000;
        RegSetValueEx(cls, "linkColorRef", 0, REG_DWORD, reinterpret_cast<BYTE*>(&color),
                      sizeof color);
        HKEY server = Create(cls, "InprocServer32");
        SetText(server, nullptr, "/usr/lib/zontara/plugins/Library" + std::to_string(i) + ".so");
        SetText(server, "ThreadingModel", "Free");
        RegCloseKey(server);
        HKEY prog = Create(cls, "ProgID");
        SetText(prog, nullptr, progId);
        RegCloseKey(prog);
        RegCloseKey(cls);
    }
    HKEY settings = Create(HKEY_CURRENT_USER, "Software\\Bench Company\\Zontara_2\\Manager");
    DWORD level = 3;
    RegSetValueEx(settings, "FilteredMessageLevel", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level),
                  sizeof level);
    RegCloseKey(settings);
}

void BM_ReadValueWithOpenHandle(benchmark::State& state) {
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Bench Company\\Zontara_2\\Manager", 0, KEY_READ,
                 &key);
    for (auto _ : state) {
        DWORD value = 0;
        DWORD size = sizeof value;
        LONG r = RegQueryValueEx(key, "FilteredMessageLevel", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&value), &size);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_ReadValueWithOpenHandle);

void BM_ReadValueOpeningThePathEachTime(benchmark::State& state) {
    for (auto _ : state) {
        HKEY key = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Bench Company\\Zontara_2\\Manager", 0, KEY_READ,
                     &key);
        DWORD value = 0;
        DWORD size = sizeof value;
        LONG r = RegQueryValueEx(key, "FilteredMessageLevel", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadValueOpeningThePathEachTime);

void BM_ReadClassValueByPathThroughClassesRoot(benchmark::State& state) {
    std::string path = "CLSID\\" + g_classIds[kClasses / 2] + "\\InprocServer32";
    for (auto _ : state) {
        char text[512];
        LONG size = sizeof text;
        LONG r = RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), text, &size);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadClassValueByPathThroughClassesRoot);

// Everything of every class: enumerate CLSID, and for each class key read all its values and
// the default value of each subkey.
void BM_FullReadOfClassKeys(benchmark::State& state) {
    for (auto _ : state) {
        HKEY clsidKey = nullptr;
        RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &clsidKey);
        int values = 0;
        char name[256];
        BYTE data[1024];
        for (DWORD i = 0;; ++i) {
            DWORD nameSize = sizeof name;
            if (RegEnumKeyEx(clsidKey, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            HKEY cls = nullptr;
            RegOpenKeyEx(clsidKey, name, 0, KEY_READ, &cls);
            for (DWORD v = 0;; ++v) {
                DWORD valueNameSize = sizeof name;
                DWORD dataSize = sizeof data;
                DWORD type = 0;
                if (RegEnumValue(cls, v, name, &valueNameSize, nullptr, &type, data, &dataSize) !=
                    ERROR_SUCCESS)
                    break;
                ++values;
            }
            for (DWORD s = 0;; ++s) {
                DWORD subNameSize = sizeof name;
                if (RegEnumKeyEx(cls, s, name, &subNameSize, nullptr, nullptr, nullptr, nullptr) !=
                    ERROR_SUCCESS)
                    break;
                LONG size = sizeof data;
                if (RegQueryValue(cls, name, reinterpret_cast<char*>(data), &size) == ERROR_SUCCESS)
                    ++values;
            }
            RegCloseKey(cls);
        }
        RegCloseKey(clsidKey);
        if (values != kClasses * 8)
            state.SkipWithError("not every value was read");
        benchmark::DoNotOptimize(values);
    }
    state.counters["classes"] = kClasses;
}
BENCHMARK(BM_FullReadOfClassKeys)->Unit(benchmark::kMillisecond);

// What the catalog does per class: four subkey defaults read by path from HKEY_CLASSES_ROOT.
void BM_CatalogReadOfClassKeys(benchmark::State& state) {
    const char* subkeys[] = {"InprocServer32", "ProgID", "InprocServer32", "ProgID"};
    for (auto _ : state) {
        int read = 0;
        for (const std::string& clsid : g_classIds) {
            HKEY cls = nullptr;
            RegOpenKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + clsid).c_str(), 0, KEY_READ, &cls);
            for (const char* sub : subkeys) {
                char text[512];
                LONG size = sizeof text;
                read += RegQueryValue(cls, sub, text, &size) == ERROR_SUCCESS;
            }
            RegCloseKey(cls);
        }
        if (read != kClasses * 4)
            state.SkipWithError("not every value was read");
    }
}
BENCHMARK(BM_CatalogReadOfClassKeys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ztr-registry-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("ZONTARA_REGISTRY", folder, 1);
    Populate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
