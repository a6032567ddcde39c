// CoCreateInstance of a class whose server is already loaded, against making the same object
// directly; plus the registered-class-object path and the registry read behind a ProgID.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_thing.h"
#include "platform/com.h"
#include "platform/registry.h"

namespace {

// {3C0D4E2C-7B61-4F0E-8D52-9A1B6C3E7F20}: served by a class object of this process.
constexpr CLSID CLSID_LocalBenchThing = {
    0x3C0D4E2C, 0x7B61, 0x4F0E, {0x8D, 0x52, 0x9A, 0x1B, 0x6C, 0x3E, 0x7F, 0x20}};

void Create(benchmark::State& state, REFCLSID clsid) {
    for (auto _ : state) {
        IBenchThing* thing = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBenchThing,
                                    reinterpret_cast<void**>(&thing)))) {
            state.SkipWithError("CoCreateInstance failed");
            break;
        }
        benchmark::DoNotOptimize(thing->Value());
        thing->Release();
    }
}

void BM_CoCreateInstance_LoadedServer(benchmark::State& state) {
    Create(state, CLSID_BenchThing);
}
BENCHMARK(BM_CoCreateInstance_LoadedServer);
BENCHMARK(BM_CoCreateInstance_LoadedServer)->Threads(4)->UseRealTime();

void BM_CoCreateInstance_ClassObjectOfTheProcess(benchmark::State& state) {
    Create(state, CLSID_LocalBenchThing);
}
BENCHMARK(BM_CoCreateInstance_ClassObjectOfTheProcess);

void BM_NewAndQueryInterface(benchmark::State& state) {
    for (auto _ : state) {
        auto* created = new BenchThing;
        created->AddRef();
        IBenchThing* thing = nullptr;
        created->QueryInterface(IID_IBenchThing, reinterpret_cast<void**>(&thing));
        created->Release();
        benchmark::DoNotOptimize(thing->Value());
        thing->Release();
    }
}
BENCHMARK(BM_NewAndQueryInterface);

void BM_CLSIDFromProgID(benchmark::State& state) {
    for (auto _ : state) {
        CLSID clsid;
        benchmark::DoNotOptimize(CLSIDFromProgID("Ztr.Bench.Thing.1", &clsid));
    }
}
BENCHMARK(BM_CLSIDFromProgID);

bool SetDefault(const std::string& key, const std::string& text) {
    return RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text.c_str(),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    // A registry of its own, so that the benchmark never touches the user's.
    char folder[] = "/tmp/ztr-com-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("ZONTARA_REGISTRY", folder, 1);

    int status = 0;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const std::string clsid = ztr::GuidToString(CLSID_BenchThing);
    BenchFactory localFactory(false);
    DWORD cookie = 0;
    IUnknown* warm = nullptr;
    if (!SetDefault("CLSID\\" + clsid + "\\InprocServer32", ZTR_BENCH_SERVER_PATH) ||
        !SetDefault("Ztr.Bench.Thing.1\\CLSID", clsid) ||
        FAILED(CoRegisterClassObject(CLSID_LocalBenchThing, &localFactory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie)) ||
        FAILED(CoCreateInstance(CLSID_BenchThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&warm)))) {
        std::fprintf(stderr, "bench_com: set-up failed\n");
        status = 1;
    } else {
        warm->Release();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        CoRevokeClassObject(cookie);
    }
    CoUninitialize();
    std::filesystem::remove_all(folder);
    return status;
}
