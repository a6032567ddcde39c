// The catalog's start-up: CLibraryTree construction and Enumerate over 1,000 block classes
// registered in the block category (each with the four class subkeys the catalog reads, spread
// over 40 library paths), next to the bare SQLite read of the same rows; and look-ups by class id
// in the filled catalog.
//
// The hives are made in a temporary folder (ZONTARA_REGISTRY) and the classes written before
// anything is timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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
#include "platform/registry_subkeys.h"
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

// The floor: the same rows read straight from the machine hive with SQLite, in one statement
// (the four subkey defaults of every class that implements the block category), into strings.
void BM_BareSqliteReadOfTheSameRows(benchmark::State& state) {
    const std::string path = ztr::RegistryFolder() + "/machine.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the machine hive");
        sqlite3_close(db);
        return;
    }
    const std::string catid = ztr::RegFoldName(ztr::GuidToString(CATID_ZontaraBlocks));
    const std::string query =
        "WITH RECURSIVE path(id, depth) AS (SELECT 1, 0 UNION ALL SELECT k.id, path.depth + 1 "
        "FROM keys k JOIN path ON k.parent = path.id WHERE (path.depth = 0 AND k.folded = "
        "'software') OR (path.depth = 1 AND k.folded = 'classes') OR (path.depth = 2 AND "
        "k.folded = 'clsid')) "
        "SELECT c.name, g.folded, v.data FROM keys c JOIN keys g ON g.parent = c.id "
        "JOIN vals v ON v.key = g.id AND v.folded = '' "
        "WHERE c.parent = (SELECT id FROM path WHERE depth = 3) AND g.folded IN ('version', "
        "'progid', 'ztrlibraries', 'inprocserver32') AND EXISTS (SELECT 1 FROM keys ic JOIN keys "
        "cat ON cat.parent = ic.id WHERE ic.parent = c.id AND ic.folded = 'implemented "
        "categories' AND cat.folded = '" +
        catid + "')";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    size_t nRows = 0;
    for (auto _ : state) {
        std::vector<std::string> texts;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
            texts.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement, 2)),
                               static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
        }
        sqlite3_reset(statement);
        nRows = texts.size() / 3;
        benchmark::DoNotOptimize(texts.data());
    }
    if (nRows != 4 * kClasses)
        state.SkipWithError("the statement did not find every row");
    state.counters["rows"] = static_cast<double>(nRows);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteReadOfTheSameRows)->Unit(benchmark::kMillisecond);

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
