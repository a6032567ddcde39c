// The committed example patches are exactly what ztr-make-examples writes today, the README
// describes each of them, and each loads whole: every block installed, every link connected, and
// a store of the loaded patch gives the committed bytes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "examples_support.h"
#include "video_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/param_value.h"

namespace examplestest {
namespace {

TEST(ExampleFiles, RegeneratedExamplesEqualTheCommittedFiles) {
    TempFolder folder;
    std::string output;
    ASSERT_EQ(MakeExamples(folder.Path(), &output), 0) << output;
    const std::vector<std::string> made = PatchFilesIn(folder.Path());
    EXPECT_TRUE(std::binary_search(made.begin(), made.end(), "hello.ztr"));
    EXPECT_EQ(made, PatchFilesIn(ExamplesFolder()));
    for (const std::string& name : made) {
        EXPECT_TRUE(ReadBytes(folder.Path() + "/" + name) ==
                    ReadBytes(ExamplesFolder() + "/" + name))
            << name << " has drifted: write the examples again with ztr-make-examples examples";
    }
}

TEST(ExampleFiles, TheReadmeDescribesEveryExample) {
    std::ifstream file(ExamplesFolder() + "/README.md");
    ASSERT_TRUE(file.is_open());
    std::ostringstream text;
    text << file.rdbuf();
    for (const std::string& name : PatchFilesIn(ExamplesFolder()))
        EXPECT_NE(text.str().find(name), std::string::npos) << name;
    EXPECT_NE(text.str().find("-Hidden -AutoStart -AutoQuit examples/hello.ztr"),
              std::string::npos);
}

class ExampleLoadTest : public ExamplesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExampleLoadTest, LoadsWholeAndStoresTheSameBytes) {
    const std::string path = ExamplesFolder() + "/" + GetParam();
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(path, &error);
    ASSERT_NE(pView, nullptr) << error;
    const std::string messages = sink.Text();
    EXPECT_EQ(messages.find("Block \""), std::string::npos) << messages;
    EXPECT_EQ(messages.find("Deleting"), std::string::npos) << messages;
    EXPECT_FALSE(pView->RemoveBrokenObjects());

    size_t nBlocks = 0;
    size_t nLinks = 0;
    size_t nLabels = 0;
    for (CObjectView* pObject : pView->GetObjects()) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            EXPECT_NE(pBlock->GetBlockInstance(), nullptr);
            // A patch may be in parts that meet only through a device (played, then recorded).
            EXPECT_FALSE(pBlock->GetInputLinks().empty() && pBlock->GetOutputLinks().empty())
                << "every block of an example is linked";
            ++nBlocks;
        } else if (auto* pLink = dynamic_cast<CBlockLinkView*>(pObject)) {
            EXPECT_NE(pLink->GetConnection(), nullptr);
            ++nLinks;
        } else if (auto* pLabel = dynamic_cast<CLabelView*>(pObject)) {
            EXPECT_FALSE(pLabel->GetText().empty());
            ++nLabels;
        }
    }
    EXPECT_GT(nBlocks, 1u);
    EXPECT_GT(nLinks, 0u);
    EXPECT_GE(nLabels, 1u) << "every example says what it does";

    TempFolder folder;
    const std::string copy = folder.Path() + "/" + GetParam();
    ASSERT_TRUE(ztr::SavePatchFile(copy, *pView, &error)) << error;
    EXPECT_TRUE(ReadBytes(copy) == ReadBytes(path));
}

using CameraExampleTest = ExamplesTest;

// A shipped patch asks its capture device for no TV standard, so that a card keeps the one it is
// set to (an NTSC card stays NTSC), although the block's own default is "PAL B". Read from every
// committed file, so a new camera example is held to it too.
TEST_F(CameraExampleTest, EveryShippedVideoInputStoresDigitalSensor) {
    constexpr int kSignalType = 7;
    std::vector<std::string> withCamera;
    for (const std::string& name : PatchFilesIn(ExamplesFolder())) {
        std::string error;
        std::unique_ptr<CPatchView> pView =
            ztr::LoadPatchFile(ExamplesFolder() + "/" + name, &error);
        ASSERT_NE(pView, nullptr) << name << ": " << error;
        bool found = false;
        for (CObjectView* pObject : pView->GetObjects()) {
            auto* pBlock = dynamic_cast<CBlockView*>(pObject);
            CBlockInstance* pInstance = pBlock != nullptr ? pBlock->GetBlockInstance() : nullptr;
            if (pInstance == nullptr ||
                !IsEqualCLSID(pInstance->GetBlockType()->GetCLSID(), CLSID_FrameGrabber))
                continue;
            found = true;
            const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(kSignalType);
            ASSERT_NE(pInfo, nullptr) << name;
            ASSERT_STREQ(pInfo->pchName, "Signal Type");
            CParamValue value;
            ASSERT_EQ(pInstance->GetParam(kSignalType, &value), S_OK) << name;
            ASSERT_GE(value.GetInt(), 0) << name;
            ASSERT_LT(value.GetInt(), pInfo->iNumOptions) << name;
            EXPECT_STREQ(pInfo->pOptions[value.GetInt()], "Digital Sensor") << name;
        }
        if (found)
            withCamera.push_back(name);
    }
    EXPECT_EQ(withCamera,
              (std::vector<std::string>{"camera.ztr", "freeframe.ztr", "image_analysis.ztr",
                                        "imaging_basics.ztr", "imaging_filters.ztr", "video.ztr"}));
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.find('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Committed, ExampleLoadTest,
                         ::testing::ValuesIn(PatchFilesIn(ExamplesFolder())), TestName);

}  // namespace
}  // namespace examplestest
