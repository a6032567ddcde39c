// The patch's block list: instances made through the catalog, connected to the manager with their
// block view as cookie, and the reports when that fails.
#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <string>
#include <vector>

#include "instance_test_support.h"
#include "sample_ids.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/patch_data.h"

namespace insttest {
namespace {

using SinkLog = enginefakes::MessageLog;

class PatchDataTest : public ::testing::Test {
protected:
    PatchDataTest() {
        manager.Initialize(&sink);
        sink.Clear();
    }
    ~PatchDataTest() override { manager.Uninitialize(); }

    CLibraryTree& Catalog() { return *manager.GetLibraryTree(); }

    SinkLog sink;
    CManager manager;
};

TEST_F(PatchDataTest, AddedBlocksAreNamedConnectedAndListed) {
    CBlockType* pCounter = Catalog().FindBlockType(CLSID_SampleCounter);
    ASSERT_NE(pCounter, nullptr);
    FakePatchView patchView;
    FakeBlockView first(&patchView);
    FakeBlockView second(&patchView);
    {
        CPatchData patch(&manager);
        CBlockInstance* pFirst = patch.AddBlock(pCounter, &first, "Counter one", TRUE);
        CBlockInstance* pSecond = patch.AddBlock(pCounter, &second, "Counter two", TRUE);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_EQ(patch.GetBlocks(), (std::vector<CBlockInstance*>{pFirst, pSecond}));
        EXPECT_TRUE(pFirst->IsConnectedToManager());
        EXPECT_EQ(pFirst->GetName(), "Counter one");
        EXPECT_EQ(first.instance, pFirst);
        // Labels count per block type, across patches.
        const std::string label = pFirst->GetLabel();
        EXPECT_EQ(label.substr(0, pCounter->GetName().size() + 1), pCounter->GetName() + "_");
        EXPECT_NE(pSecond->GetLabel(), label);
        EXPECT_EQ(pCounter->GetInstanceCount(&patch), 2);

        EXPECT_TRUE(patch.RemoveBlock(pFirst));
        EXPECT_EQ(patch.GetBlocks(), std::vector<CBlockInstance*>{pSecond});
        EXPECT_EQ(first.instance, nullptr);
        EXPECT_EQ(pCounter->GetInstanceCount(&patch), 1);
    }
    // The patch took its remaining block with it.
    EXPECT_EQ(second.instance, nullptr);
    EXPECT_EQ(Catalog().GetInUseCount(), 0);
    EXPECT_EQ(sink.Text(), "");
}

TEST_F(PatchDataTest, CreationFailuresAreReported) {
    // {0A9F4D1C-2B3E-4F50-8162-738495A6B7C8}: a class nothing serves.
    constexpr CLSID kGhost = {
        0x0A9F4D1C, 0x2B3E, 0x4F50, {0x81, 0x62, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8}};
    CBlockType ghost(kGhost, "Ghost", &Catalog());
    CBlockType single(CLSID_RecipeBlock, "Single", &Catalog());
    BlockRecipe recipe;
    recipe.maxInstances = 1;
    UseRecipe(recipe);

    CPatchData patch(&manager);
    CPatchData otherPatch(&manager);
    EXPECT_EQ(patch.AddBlock(&ghost, nullptr, "Ghost", FALSE), nullptr);
    EXPECT_EQ(sink.Text(), "(Error)   BlockType->CreateInstance() FAILED!\n");
    sink.Clear();

    ASSERT_NE(patch.AddBlock(&single, nullptr, "One", FALSE), nullptr);
    EXPECT_EQ(patch.AddBlock(&single, nullptr, "Two", FALSE), nullptr);
    EXPECT_EQ(sink.Text(), "(Error)   Too many instances of this block in the patch.\n");
    EXPECT_NE(otherPatch.AddBlock(&single, nullptr, "Elsewhere", FALSE), nullptr);
    EXPECT_EQ(patch.GetBlocks().size(), 1u);
    EXPECT_TRUE(sink.Selections().empty());
}

TEST_F(PatchDataTest, RefusedManagerConnectionDestroysTheInstance) {
    CBlockType recipeType(CLSID_RecipeBlock, "Recipe", &Catalog());
    BlockRecipe recipe;
    recipe.refuseManager = true;
    UseRecipe(recipe);
    FakeBlockView view;
    CPatchData patch(&manager);
    EXPECT_EQ(patch.AddBlock(&recipeType, &view, "Refuser", FALSE), nullptr);
    EXPECT_EQ(sink.Text(), "(Error)   Block->ConnectToManager() FAILED!\n");
    // Reported for the block: the patch view is pointed at it.
    EXPECT_EQ(sink.Selections(), std::vector<DWORD_PTR>{reinterpret_cast<DWORD_PTR>(&view)});
    EXPECT_EQ(view.instance, nullptr);
    EXPECT_EQ(recipeType.GetInstanceCount(&patch), 0);
    EXPECT_TRUE(patch.GetBlocks().empty());
}

TEST_F(PatchDataTest, AnInstanceNotConnectedStays) {
    CBlockType recipeType(CLSID_RecipeBlock, "Recipe", &Catalog());
    UseRecipe(BlockRecipe{});
    CPatchData patch(&manager);
    CBlockInstance* pLoose = recipeType.CreateInstance(&patch, nullptr, FALSE);
    ASSERT_NE(pLoose, nullptr);
    EXPECT_FALSE(patch.RemoveBlock(pLoose));
    EXPECT_EQ(sink.Text(), "(Error)   Block->DisconnectToManager() FAILED!\n");
    EXPECT_EQ(recipeType.GetInstanceCount(&patch), 1);
    EXPECT_TRUE(recipeType.DeleteInstance(pLoose));
}

}  // namespace
}  // namespace insttest
