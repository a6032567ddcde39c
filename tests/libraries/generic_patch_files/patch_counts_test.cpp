// A pin count read from a patch file is bounded where the block's tables are filled: a "MakeList"
// whose stored "Num inputs" is 50,000,000 loads at once as a block that refused the count, instead
// of a loader that takes gigabytes and minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "engine_fakes.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/manager.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));

constexpr int kNumInputs = 0;  // "Num inputs" of MakeList

// The labels of a view. (Using the label class also links its code in, which registers the
// class a patch file names.)
std::vector<std::string> LabelsOf(CPatchView& view) {
    std::vector<std::string> labels;
    for (CObjectView* pObject : view.GetObjects()) {
        if (auto* pLabel = dynamic_cast<CLabelView*>(pObject))
            labels.push_back(pLabel->GetText());
    }
    return labels;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::array<char, 4> LittleEndian(int value) {
    std::array<char, 4> bytes{};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

CBlockView* MakeListOf(CPatchView& view) {
    for (CObjectView* pObject : view.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr && pBlock->GetBlockInstance() != nullptr &&
            pBlock->GetBlockInstance()->GetBlockType()->GetName() == "MakeList")
            return pBlock;
    }
    return nullptr;
}

class PatchCountsTest : public ::testing::Test {
protected:
    PatchCountsTest() {
        manager.SetHost(&host);
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
        std::filesystem::create_directories(m_folder);
    }
    ~PatchCountsTest() override {
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        manager.SetHost(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    enginefakes::MessageLog sink{true};
    enginefakes::RecordingHost host;
    CManager manager;

private:
    std::string m_folder = ::testing::TempDir() + "ztr-counts-" + std::to_string(::getpid());
};

TEST_F(PatchCountsTest, AHugeStoredPinCountIsRefusedAtOnce) {
    // The lists example with its MakeList given a count that appears once in the file, which
    // the test then turns into 50,000,000 as a damaged or hostile file would hold it.
    std::string error;
    std::unique_ptr<CPatchView> view = ztr::LoadPatchFile(ZTR_EXAMPLES_DIR "/lists.ztr", &error);
    ASSERT_NE(view, nullptr) << error;
    CBlockView* makeList = MakeListOf(*view);
    ASSERT_NE(makeList, nullptr);
    constexpr int kMarker = 987;
    makeList->SetParam(kNumInputs, CParamValue(kMarker));
    ASSERT_EQ(makeList->GetBlockInstance()->GetNumInputs(), kMarker);
    const std::string path = Path("huge.ztr");
    ASSERT_TRUE(ztr::SavePatchFile(path, *view, &error)) << error;
    view.reset();

    std::vector<char> bytes = ReadBytes(path);
    const std::array<char, 4> marker = LittleEndian(kMarker);
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(std::search(at + 1, bytes.end(), marker.begin(), marker.end()), bytes.end())
        << "the count must be the only such bytes in the file";
    const std::array<char, 4> huge = LittleEndian(50'000'000);
    std::copy(huge.begin(), huge.end(), at);
    WriteBytes(path, bytes);

    ::testing::internal::CaptureStderr();
    view = ztr::LoadPatchFile(path, &error);
    const std::string refusals = ::testing::internal::GetCapturedStderr() + sink.Text();
    ASSERT_NE(view, nullptr) << error;
    EXPECT_FALSE(LabelsOf(*view).empty()) << "the rest of the patch loads as it was";
    makeList = MakeListOf(*view);
    ASSERT_NE(makeList, nullptr);
    CBlockInstance* instance = makeList->GetBlockInstance();
    // The block kept the count it had; its pins stayed few.
    CParamValue held;
    ASSERT_EQ(instance->GetParam(kNumInputs, &held), S_OK);
    EXPECT_LT(held.GetInt(), 1024);
    EXPECT_EQ(instance->GetNumInputs(), held.GetInt());
    EXPECT_NE(refusals.find("\"Num inputs\" = 50000000 was refused"), std::string::npos)
        << refusals;
}

}  // namespace
