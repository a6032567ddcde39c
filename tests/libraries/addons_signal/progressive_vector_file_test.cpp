// ProgressiveVectorSync in a patch file, through the editor's save and load: the Sync variant
// declares no parameter 0, so its record stores no value there, loads back without repairs and
// runs with the values it was saved with; a file that an earlier editor wrote with a value in
// that empty entry loads the same, without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "addons_ids.h"
#include "datatype_test_support.h"
#include "engine_fakes.h"
#include "example_builder.h"
#include "record_bytes.h"
#include "temp_folder.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_load_repairs.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/datatypes/math.h"

namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new dttest::RegisteredLibraries({ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
                                     ZTR_IMAGING_DATATYPE_PATH, ZTR_ADDONS_LIBRARY_PATH}));

enum { kPeriod, kDimension, kStart, kRowVector };

using Bytes = std::vector<BYTE>;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class ProgressiveVectorFile : public ::testing::Test {
protected:
    ProgressiveVectorFile() {
        manager.SetHost(&host);
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
        folder = tempfolder::OwnTempFolder("ztr-progressive-vector-file");
    }
    ~ProgressiveVectorFile() override {
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        manager.SetHost(nullptr);
    }

    // A polling ProgressiveVector (the clock) into the "Sync in" of a ProgressiveVectorSync of
    // dimension 3 from 7, a row, saved to the file.
    void SavePatch(const std::filesystem::path& path) {
        CPatchView view;
        ztr::examples::ExampleBuilder b(manager, view);
        CBlockView* clock = b.Block(CLSID_AddOnsProgressiveVector, "clock", POINT{80, 100},
                                    {{kPeriod, CParamValue(20)}});
        CBlockView* sync = b.Block(
            CLSID_AddOnsProgressiveVectorSync, "numbers", POINT{260, 100},
            {{kDimension, CParamValue(3)}, {kStart, CParamValue(7)}, {kRowVector, CParamValue(1)}});
        b.Link(clock, 0, sync, 0);
        ASSERT_FALSE(b.Failed()) << b.GetError();
        std::string error;
        ASSERT_TRUE(ztr::SavePatchFile(path.string(), view, &error)) << error;
    }

    // Loads the file as the document does, says what the load mended, runs the patch until the
    // Sync block has sent three vectors and gives the last one's entries.
    void LoadAndRun(const std::filesystem::path& path, std::vector<int>* pEntries, int* pRows) {
        sink.Clear();
        std::string error;
        std::unique_ptr<CPatchView> view = ztr::LoadPatchFile(path.string(), &error);
        ASSERT_NE(view, nullptr) << error;
        const CPatchLoadRepairs repairs =
            CPatchLoadRepairs::Survey(*view, manager.GetLibraryTree());
        EXPECT_FALSE(repairs.Any()) << repairs.Describe();
        EXPECT_EQ(sink.Text().find("wrong param type or ID"), std::string::npos) << sink.Text();
        CBlockInstance* sync = nullptr;
        for (CBlockInstance* block : view->GetPatchData()->GetBlocks()) {
            if (block->GetLabel() == "numbers")
                sync = block;
        }
        ASSERT_NE(sync, nullptr);
        CPatchData* data = view->GetPatchData();
        ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
        view->OnLock();
        ASSERT_TRUE(data->Start()) << sink.Text();
        CChannel* channel = sync->GetOutputChannel(0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (channel->GetCounter() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        data->Stop();
        EXPECT_GE(channel->GetCounter(), 3u);
        auto* matrix = static_cast<IDTMatrix*>(sync->LockOutput(0));
        ASSERT_NE(matrix, nullptr);
        void* pInitData = nullptr;
        ASSERT_TRUE(SUCCEEDED(matrix->GetInitData(&pInitData)) && pInitData != nullptr);
        ZTR_MATRIX_INIT_DATA format{};
        std::memcpy(&format, pInitData, sizeof format);
        *pRows = format.nRow;
        const int columns = format.nCol;
        for (int k = 0; k < *pRows * columns; ++k) {
            int value = 0;
            matrix->GetIntValue(k / columns, k % columns, &value);
            pEntries->push_back(value);
        }
        sync->UnlockOutput(0, 0);
        EXPECT_TRUE(data->Release()) << sink.Text();
        view->OnUnlock();
    }

    enginefakes::MessageLog sink{true};
    enginefakes::RecordingHost host;
    CManager manager;
    std::filesystem::path folder;
};

// The Sync block's parameter record: 4 entries, 4 system parameters, then entry 0. A stored
// value would be the type of the empty entry (integer, 0) and an archived value.
const Bytes kParamsHead = apptest::Bytes().u32(4).u32(4).v;

TEST_F(ProgressiveVectorFile, SavedAndLoadedWithoutRepairs) {
    const auto path = folder / "saved.ztr";
    SavePatch(path);
    const Bytes file = ReadAll(path);
    // Entry 0 holds no value (the command type, nothing after it), then Dimension's integer.
    const Bytes entries = apptest::Bytes().raw(kParamsHead).u32(ZTRP_COMMAND_PARAM).u32(0).v;
    EXPECT_NE(std::search(file.begin(), file.end(), entries.begin(), entries.end()), file.end());
    std::vector<int> entriesOut;
    int rows = 0;
    LoadAndRun(path, &entriesOut, &rows);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(entriesOut, (std::vector<int>{7, 8, 9}));
}

TEST_F(ProgressiveVectorFile, AnEarlierFileWithAValueInTheEmptyEntryLoadsWithoutAWarning) {
    const auto saved = folder / "saved.ztr";
    SavePatch(saved);
    Bytes file = ReadAll(saved);
    const Bytes now = apptest::Bytes().raw(kParamsHead).u32(ZTRP_COMMAND_PARAM).v;
    // What the earlier editor stored there: the entry's integer type and a value without one
    // (archive version 1, no cast).
    const Bytes before =
        apptest::Bytes().raw(kParamsHead).u32(ZTRP_INTEGER_PARAM).u32(1).u32(ZTRP_NO_CAST).v;
    const auto at = std::search(file.begin(), file.end(), now.begin(), now.end());
    ASSERT_NE(at, file.end());
    file.erase(at, at + static_cast<std::ptrdiff_t>(now.size()));
    file.insert(at, before.begin(), before.end());
    const auto earlier = folder / "earlier.ztr";
    WriteAll(earlier, file);
    std::vector<int> entries;
    int rows = 0;
    LoadAndRun(earlier, &entries, &rows);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(entries, (std::vector<int>{7, 8, 9}));
}

}  // namespace
