// Saving and loading a patch file of 1,000 sample gain blocks and 2,000 data links, and the floor
// they are measured against: the archive writing and reading as many bytes with its primitives,
// and a raw write and read of the same bytes.
//
// Each gain block has one input, one output and its runtime "Factor" parameter exported as a pin,
// so every block takes two data links: one into its input from the previous block (a ring) and one
// into its "Factor" pin from the block half the patch away.
//
// The sample library is registered into a temporary registry folder (ZONTARA_REGISTRY) and the
// patch built before anything is timed; the built patch stays alive for the whole run, so the
// plug-in library is loaded once and its start-up is never in a timed loop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/com.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

constexpr int kBlocks = 1000;
constexpr int kColumns = 40;

class SilentSink : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

struct Fixture {
    std::string folder;
    std::string patchPath;
    std::string floorPath;
    CPatchView* pView = nullptr;
    size_t nObjects = 0;
    int nInputLinks = 0;
    int nParamLinks = 0;
    ULONGLONG nFileBytes = 0;
};
Fixture g;

[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::exit(1);
}

bool Link(CPatchView& view, CBlockView* pSource, CBlockView* pDestination, int nPin, int nKind) {
    auto* pLink = new CBlockLinkView(&view);
    view.AddObject(pLink, TRUE);
    pLink->StartAtOutput(pSource, 0);
    if (!pLink->CanConnect(pDestination, nPin, nKind)) {
        view.RemoveObject(pLink, FALSE);
        return false;
    }
    pLink->ConnectTo(pDestination, nPin, nKind);
    return pLink->GetConnection() != nullptr;
}

void BuildPatch(CManager& manager) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(CLSID_SampleGain);
    if (pType == nullptr)
        Fail("the sample gain block is not in the catalog");
    g.pView = new CPatchView;
    std::vector<CBlockView*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        const POINT at{100 + (i % kColumns) * 160, 100 + (i / kColumns) * 120};
        CBlockView* pBlock = g.pView->InsertBlock(pType, "", at);
        if (pBlock == nullptr)
            Fail("cannot insert block " + std::to_string(i));
        if (pBlock->SetExported(kGainFactor, TRUE) != 0)
            Fail("the gain factor is not the first exported parameter");
        pBlock->UpdateLayout();
        blocks.push_back(pBlock);
    }
    for (int i = 0; i < kBlocks; ++i) {
        CBlockView* pDestination = blocks[static_cast<size_t>(i)];
        if (Link(*g.pView, blocks[static_cast<size_t>((i + kBlocks - 1) % kBlocks)], pDestination,
                 0, CBlockLinkView::kToInput))
            ++g.nInputLinks;
        if (Link(*g.pView, blocks[static_cast<size_t>((i + kBlocks / 2) % kBlocks)], pDestination,
                 0, CBlockLinkView::kToParam))
            ++g.nParamLinks;
    }
    g.nObjects = g.pView->GetObjects().size();
    std::string error;
    if (!ztr::SavePatchFile(g.patchPath, *g.pView, &error))
        Fail(error);
    g.nFileBytes = std::filesystem::file_size(g.patchPath);
    std::unique_ptr<CPatchView> pCheck = ztr::LoadPatchFile(g.patchPath, &error);
    if (!pCheck || pCheck->GetObjects().size() != g.nObjects || pCheck->RemoveBrokenObjects())
        Fail("the saved patch does not load back whole: " + error);
}

void SetCounters(benchmark::State& state) {
    state.counters["blocks"] = kBlocks;
    state.counters["links"] = g.nInputLinks + g.nParamLinks;
    state.counters["bytes"] = static_cast<double>(g.nFileBytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g.nFileBytes));
}

// ---- The patch file.

void BM_SavePatchFile(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        if (!ztr::SavePatchFile(g.patchPath, *g.pView, &error))
            state.SkipWithError(error.c_str());
    }
    SetCounters(state);
}
BENCHMARK(BM_SavePatchFile)->Unit(benchmark::kMillisecond);

void BM_LoadPatchFile(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(g.patchPath, &error);
        state.PauseTiming();
        if (!pLoaded || pLoaded->GetObjects().size() != g.nObjects)
            state.SkipWithError("the patch did not load whole");
        pLoaded.reset();
        state.ResumeTiming();
    }
    SetCounters(state);
}
BENCHMARK(BM_LoadPatchFile)->Unit(benchmark::kMillisecond);

// The load with the patch's destruction inside the timing (closing a document).
void BM_LoadAndClosePatchFile(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(g.patchPath, &error);
        if (!pLoaded)
            state.SkipWithError(error.c_str());
    }
    SetCounters(state);
}
BENCHMARK(BM_LoadAndClosePatchFile)->Unit(benchmark::kMillisecond);

// ---- The floor: as many bytes through the archive's primitives, and through write/read.

void ArchiveWrite(const std::string& path) {
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate))
        Fail("cannot create " + path);
    CArchive ar(&file, CArchive::store);
    const ULONGLONG nWords = g.nFileBytes / sizeof(DWORD);
    for (ULONGLONG i = 0; i < nWords; ++i)
        ar << static_cast<DWORD>(i);
    for (ULONGLONG i = nWords * sizeof(DWORD); i < g.nFileBytes; ++i)
        ar << BYTE{0};
    ar.Close();
    file.Close();
}

void SyncAndRename(const std::string& from, const std::string& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        Fail("cannot sync " + from);
    ::close(fd);
    std::filesystem::rename(from, to);
}

void BM_ArchiveWriteFloor(benchmark::State& state) {
    for (auto _ : state)
        ArchiveWrite(g.floorPath);
    SetCounters(state);
}
BENCHMARK(BM_ArchiveWriteFloor)->Unit(benchmark::kMillisecond);

// What the safe save adds on top of the writing: the bytes reach the disk before a rename.
void BM_ArchiveWriteSyncRenameFloor(benchmark::State& state) {
    const std::string temp = g.floorPath + ".tmp";
    for (auto _ : state) {
        ArchiveWrite(temp);
        SyncAndRename(temp, g.floorPath);
    }
    SetCounters(state);
}
BENCHMARK(BM_ArchiveWriteSyncRenameFloor)->Unit(benchmark::kMillisecond);

void BM_ArchiveReadFloor(benchmark::State& state) {
    ArchiveWrite(g.floorPath);
    const ULONGLONG nWords = g.nFileBytes / sizeof(DWORD);
    for (auto _ : state) {
        CFile file;
        if (!file.Open(g.floorPath, CFile::modeRead))
            Fail("cannot open " + g.floorPath);
        CArchive ar(&file, CArchive::load);
        DWORD sum = 0;
        for (ULONGLONG i = 0; i < nWords; ++i) {
            DWORD word = 0;
            ar >> word;
            sum += word;
        }
        for (ULONGLONG i = nWords * sizeof(DWORD); i < g.nFileBytes; ++i) {
            BYTE b = 0;
            ar >> b;
            sum += b;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state);
}
BENCHMARK(BM_ArchiveReadFloor)->Unit(benchmark::kMillisecond);

void BM_RawWriteFloor(benchmark::State& state) {
    const std::vector<char> bytes(g.nFileBytes, 'x');
    for (auto _ : state) {
        const int fd = ::open(g.floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            Fail("cannot write " + g.floorPath);
        ::close(fd);
    }
    SetCounters(state);
}
BENCHMARK(BM_RawWriteFloor)->Unit(benchmark::kMillisecond);

void BM_RawReadFloor(benchmark::State& state) {
    std::vector<char> bytes(g.nFileBytes);
    for (auto _ : state) {
        const int fd = ::open(g.floorPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            Fail("cannot read " + g.floorPath);
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetCounters(state);
}
BENCHMARK(BM_RawReadFloor)->Unit(benchmark::kMillisecond);

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ztr-patch-file-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    g.folder = folder;
    g.patchPath = g.folder + "/bench.ztr";
    g.floorPath = g.folder + "/floor.bin";
    setenv("ZONTARA_REGISTRY", folder, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string command =
        Quoted(ZTR_REGSVR_PATH) + " -s " + Quoted(ZTR_SAMPLE_LIBRARY_PATH) + " 2>&1";
    if (std::system(command.c_str()) != 0)
        Fail("cannot register the sample library: " + command);
    int qtArgc = 1;
    char qtName[] = "bench";
    char* qtArgv[] = {qtName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    SilentSink sink;
    {
        CManager manager;
        if (!manager.Initialize(&sink))
            Fail("the manager did not start: " + sink.text);
        CPatchView::SetApplicationManager(&manager);
        BuildPatch(manager);
        std::printf(
            "patch: %d gain blocks, %d links into inputs, %d links into exported parameters, "
            "%zu objects, %llu bytes on file\n",
            kBlocks, g.nInputLinks, g.nParamLinks, g.nObjects,
            static_cast<unsigned long long>(g.nFileBytes));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        delete g.pView;
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
    }
    CoUninitialize();
    std::filesystem::remove_all(folder);
    return 0;
}
