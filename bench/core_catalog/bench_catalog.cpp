// The catalog's start-up: CLibraryTree construction and Enumerate over 1,000 block classes
// registered in the block category (each with the four class subkeys the catalog reads, spread
// over 40 library paths), and look-ups by class id in the filled catalog.
//
// The hives are made in a temporary folder (ZONTARA_REGISTRY) and the classes written before
// anything is timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/guid.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

namespace {

constexpr int kClasses = 1000;
std::vector<CLSID> g_classIds;

class SilentHost : public ICatalogHost {
public:
    HRESULT Message(DWORD_PTR, const char*, int) override { return S_OK; }
    std::string GetGlobalMacroFolder() const override { return {}; }
    std::string GetUserMacroFolder() const override { return {}; }
};

void SetDefault(const std::string& path, const std::string& text) {
    if (RegSetValue(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// What registration writes for the catalog: the class key's four subkeys and the category.
void Populate() {
    ICatRegister* pRegister = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatRegister, reinterpret_cast<void**>(&pRegister)))) {
        std::fprintf(stderr, "no component categories manager\n");
        std::exit(1);
    }
    CATEGORYINFO category{CATID_ZontaraBlocks, 0x409, "Zontara Blocks"};
    pRegister->RegisterCategories(1, &category);
    for (int i = 0; i < kClasses; ++i) {
        const CLSID clsid = ztr::NewGuid();
        g_classIds.push_back(clsid);
        const std::string key = "CLSID\\" + ztr::GuidToString(clsid);
        const std::string index = std::to_string(i);
        SetDefault(key, "ZontaraBlock Block" + index);
        SetDefault(key + "\\Version", "1.0");
        SetDefault(key + "\\ProgID",
                   "Vendor.Library" + std::to_string(i % 25) + ".Block" + index + ".1");
        SetDefault(key + "\\ZtrLibraries", "Family" + std::to_string(i % 8) + ".Group" +
                                               std::to_string(i % 5) +
                                               (i % 3 == 0 ? ";Favourites" : ""));
        SetDefault(key + "\\InprocServer32",
                   "/usr/lib/zontara/plugins/Library" + std::to_string(i % 25) + ".so");
        pRegister->RegisterClassImplCategories(clsid, 1, &CATID_ZontaraBlocks);
    }
    pRegister->Release();
}

void BM_CatalogStartup(benchmark::State& state) {
    SilentHost host;
    for (auto _ : state) {
        auto tree = std::make_unique<CLibraryTree>(&host);
        const BOOL filled = tree->Enumerate();
        state.PauseTiming();
        if (!filled || tree->GetBlockTypeCount() != kClasses)
            state.SkipWithError("the catalog did not take every class");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["classes"] = kClasses;
}
BENCHMARK(BM_CatalogStartup)->Unit(benchmark::kMillisecond);

void BM_FindBlockType(benchmark::State& state) {
    SilentHost host;
    CLibraryTree tree(&host);
    tree.Enumerate();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.FindBlockType(g_classIds[i]));
        i = (i + 1) % g_classIds.size();
    }
}
BENCHMARK(BM_FindBlockType);

void BM_FindBlockTypeByPath(benchmark::State& state) {
    SilentHost host;
    CLibraryTree tree(&host);
    tree.Enumerate();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.FindBlockTypeByPath("family5.group2.Block997"));
}
BENCHMARK(BM_FindBlockTypeByPath);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ztr-catalog-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("ZONTARA_REGISTRY", folder, 1);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    Populate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    std::filesystem::remove_all(folder);
    return 0;
}
