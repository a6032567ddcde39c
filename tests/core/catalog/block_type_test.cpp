// Block types making instances: per-patch counts and limits, labels, the block view's pointer,
// the icon cache, users' copies, and creation from several threads at once.
#include <atomic>
#include <barrier>
#include <set>
#include <thread>

#include "catalog_block_ids.h"
#include "catalog_test_support.h"
#include "platform/module.h"
#include "zontara/core/block_icon.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"

namespace cattest {
namespace {

CPatchData* PatchKey(int n) {
    static char keys[4];
    return reinterpret_cast<CPatchData*>(&keys[n]);
}

using BlockTypeTest = CatalogTest;

TEST_F(BlockTypeTest, NamedInstancesAreLabelledWithTheTypesNameAndACounter) {
    CBlockType* pType = Fill().FindBlockType(CLSID_CatalogTwoHomes);
    pType->SetPersonalizedName("Renamed");
    CBlockInstance* pFirst = pType->CreateInstance(PatchKey(1), nullptr, TRUE);
    CBlockInstance* pTemporary = pType->CreateInstance(nullptr, nullptr, FALSE);
    CBlockInstance* pSecond = pType->CreateInstance(PatchKey(2), nullptr, TRUE);
    ASSERT_TRUE(pFirst && pTemporary && pSecond);
    EXPECT_EQ(pFirst->GetLabel(), "TwoHomes_1");
    EXPECT_EQ(pTemporary->GetLabel(), "");
    EXPECT_EQ(pSecond->GetLabel(), "TwoHomes_2");
    EXPECT_EQ(pFirst->GetBlockType(), pType);
    EXPECT_EQ(pFirst->GetPatchKey(), PatchKey(1));
    EXPECT_EQ(tree->GetInUseCount(), 3);
    for (CBlockInstance* pInstance : {pFirst, pTemporary, pSecond})
        EXPECT_TRUE(pType->DeleteInstance(pInstance));
    // The counter is never reset while the catalog lives.
    CBlockInstance* pThird = pType->CreateInstance(PatchKey(1), nullptr, TRUE);
    EXPECT_EQ(pThird->GetLabel(), "TwoHomes_3");
    EXPECT_TRUE(pType->DeleteInstance(pThird));
}

TEST_F(BlockTypeTest, TheInstanceLimitHoldsPerPatch) {
    CBlockType* pSingle = Fill().FindBlockType(CLSID_CatalogSingle);
    // Unknown until an instance has existed.
    EXPECT_EQ(pSingle->GetMaxNumInstances(), 0);
    EXPECT_FALSE(pSingle->IsInstanceLimitReached(PatchKey(1)));

    CBlockInstance* pFirst = pSingle->CreateInstance(PatchKey(1), nullptr, TRUE);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSingle->GetMaxNumInstances(), 1);
    EXPECT_TRUE(pSingle->IsInstanceLimitReached(PatchKey(1)));
    EXPECT_EQ(pSingle->CreateInstance(PatchKey(1), nullptr, TRUE), nullptr);
    EXPECT_EQ(pSingle->GetInstanceCount(PatchKey(1)), 1);

    CBlockInstance* pOther = pSingle->CreateInstance(PatchKey(2), nullptr, TRUE);
    CBlockInstance* pLoose = pSingle->CreateInstance(nullptr, nullptr, FALSE);
    ASSERT_TRUE(pOther && pLoose);
    EXPECT_EQ(pOther->GetLabel(), "Single_2");  // the refused creation took no number
    EXPECT_EQ(tree->GetInUseCount(), 3);

    EXPECT_TRUE(pSingle->DeleteInstance(pFirst));
    EXPECT_FALSE(pSingle->IsInstanceLimitReached(PatchKey(1)));
    EXPECT_EQ(pSingle->GetInstanceCount(PatchKey(1)), 0);
    CBlockInstance* pAgain = pSingle->CreateInstance(PatchKey(1), nullptr, TRUE);
    ASSERT_NE(pAgain, nullptr);
    for (CBlockInstance* pInstance : {pAgain, pOther, pLoose})
        EXPECT_TRUE(pSingle->DeleteInstance(pInstance));
    EXPECT_EQ(tree->GetInUseCount(), 0);
}

TEST_F(BlockTypeTest, TheBlockViewPointsAtItsInstanceWhileItLives) {
    CBlockType* pType = Fill().FindBlockType(CLSID_CatalogTwoHomes);
    FakeBlockView view;
    CBlockInstance* pInstance = pType->CreateInstance(PatchKey(1), &view, TRUE);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(view.GetBlockInstance(), pInstance);
    EXPECT_EQ(pInstance->GetBlockView(), &view);
    EXPECT_TRUE(pType->DeleteInstance(pInstance));
    EXPECT_EQ(view.GetBlockInstance(), nullptr);
}

TEST_F(BlockTypeTest, AForgottenPatchLeavesTheCountsOfEveryLibrary) {
    CLibraryTree& catalog = Fill();
    CBlockType* pTwoHomes = catalog.FindBlockType(CLSID_CatalogTwoHomes);  // in sub-libraries
    CBlockType* pIconic = catalog.FindBlockType(CLSID_CatalogIconic);      // in the root
    CBlockInstance* a = pTwoHomes->CreateInstance(PatchKey(1), nullptr, TRUE);
    CBlockInstance* b = pIconic->CreateInstance(PatchKey(1), nullptr, TRUE);
    CBlockInstance* c = pIconic->CreateInstance(PatchKey(2), nullptr, TRUE);
    catalog.ForgetPatch(PatchKey(1));
    EXPECT_EQ(pTwoHomes->GetInstanceCount(PatchKey(1)), 0);
    EXPECT_EQ(pIconic->GetInstanceCount(PatchKey(1)), 0);
    EXPECT_EQ(pIconic->GetInstanceCount(PatchKey(2)), 1);
    // Instances of a forgotten patch still go away cleanly.
    EXPECT_TRUE(pTwoHomes->DeleteInstance(a));
    EXPECT_TRUE(pIconic->DeleteInstance(b));
    EXPECT_EQ(pIconic->GetInstanceCount(PatchKey(1)), 0);
    EXPECT_EQ(pIconic->GetInstanceCount(PatchKey(2)), 1);
    EXPECT_TRUE(pIconic->DeleteInstance(c));
}

// Counts what it loads and destroys; refuses while told to.
class CountingLoader : public IBlockIconLoader {
public:
    HICON LoadIcon(HMODULE hModule, UINT nResourceId) override {
        if (refuse)
            return nullptr;
        ++loads;
        return CBlockIconResourceLoader::Instance().LoadIcon(hModule, nResourceId);
    }
    void DestroyIcon(HICON hIcon) override {
        ++destroys;
        CBlockIconResourceLoader::Instance().DestroyIcon(hIcon);
    }
    bool refuse = false;
    int loads = 0;
    int destroys = 0;
};

TEST_F(BlockTypeTest, IconsAreLoadedOnceCountedAndDestroyedWhenUnused) {
    CountingLoader loader;
    CLibraryTree& catalog = Fill();
    catalog.SetIconLoader(&loader);
    CBlockType* pIconic = catalog.FindBlockType(CLSID_CatalogIconic);
    // No slots before the first instance.
    EXPECT_EQ(pIconic->LoadIcon(nullptr, 0), nullptr);
    CBlockInstance* pInstance = pIconic->CreateInstance(PatchKey(1), nullptr, TRUE);
    ASSERT_NE(pInstance, nullptr);
    ASSERT_EQ(pIconic->GetIconSlotCount(), 2);

    loader.refuse = true;
    EXPECT_EQ(pIconic->LoadIcon(pInstance, 0), nullptr);
    loader.refuse = false;
    HICON hFirst = pIconic->LoadIcon(pInstance, 0);
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(pIconic->LoadIcon(pInstance, 0), hFirst);
    EXPECT_EQ(loader.loads, 1);
    const auto* pResource = static_cast<const CBlockIconResource*>(hFirst);
    EXPECT_EQ(pResource->nResourceId, kIconicFirstIcon);
    EXPECT_EQ(pResource->hModule, GetModuleHandle(ZTR_CATALOG_BLOCKS_PATH));
    // Only the low 16 bits name the resource.
    HICON hSecond = pIconic->LoadIcon(pInstance, 1);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(static_cast<const CBlockIconResource*>(hSecond)->nResourceId, 102u);
    // Outside the block's icons: nothing.
    EXPECT_EQ(pIconic->LoadIcon(pInstance, 2), nullptr);
    EXPECT_EQ(pIconic->LoadIcon(pInstance, -1), nullptr);

    EXPECT_EQ(pIconic->ReleaseIcon(0), 2);
    EXPECT_EQ(pIconic->ReleaseIcon(0), 1);
    catalog.ReleaseUnusedIcons();   // reaches the root's types
    EXPECT_EQ(loader.destroys, 1);  // the first icon; the second is still used
    EXPECT_NE(pIconic->LoadIcon(pInstance, 0), nullptr);
    EXPECT_EQ(loader.loads, 3);

    EXPECT_TRUE(pIconic->DeleteInstance(pInstance));
    tree.reset();  // the cache gives back what it still holds
    EXPECT_EQ(loader.destroys, 3);
}

TEST_F(BlockTypeTest, AUsersCopyMakesTheSameComponent) {
    CLibraryTree& catalog = Fill();
    CBlockType* pReal = catalog.FindBlockType(CLSID_CatalogTwoHomes);
    auto* pCopy = new CVirtualBlockType(pReal);
    CVirtualBlockType copyOfCopy(pCopy);
    EXPECT_EQ(copyOfCopy.GetRealType(), pReal);
    EXPECT_TRUE(pCopy->IsVirtual());
    EXPECT_TRUE(pCopy->IsKindOf(RUNTIME_CLASS(CBlockType)));
    EXPECT_STREQ(pCopy->GetRuntimeClass()->m_lpszClassName, "CVirtualBlockType");
    EXPECT_EQ(pCopy->GetName(), "TwoHomes");
    EXPECT_EQ(pCopy->GetModulePath(), pReal->GetModulePath());

    CLibrary* pTools = catalog.FindSubLibrary("Tools");
    pTools->AppendBlockType(pCopy);
    pCopy->GetLibraries().push_back(pTools);
    EXPECT_EQ(pCopy->GetPath(), "Tools.TwoHomes");
    CBlockInstance* pInstance = pCopy->CreateInstance(PatchKey(1), nullptr, TRUE);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetBlockInfo().dwExecutionFlags & 3u, 2u);  // the real block answered
    EXPECT_TRUE(pCopy->DeleteInstance(pInstance));
    // The library owns the copy: clearing it deletes the copy, never the real type.
    pTools->Clear();
    EXPECT_EQ(catalog.FindBlockType(CLSID_CatalogTwoHomes), pReal);
    EXPECT_TRUE(pReal->GetLibraries().size() == 2);
}

TEST_F(BlockTypeTest, InstancesAreCountedFromSeveralThreadsAtOnce) {
    CLibraryTree& catalog = Fill();
    CBlockType* pTwoHomes = catalog.FindBlockType(CLSID_CatalogTwoHomes);
    CBlockType* pSingle = catalog.FindBlockType(CLSID_CatalogSingle);
    // The limit becomes known with the first instance.
    ASSERT_TRUE(pSingle->DeleteInstance(pSingle->CreateInstance(PatchKey(1), nullptr, FALSE)));

    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    std::barrier start(kThreads);
    std::atomic<int> singles{0};
    std::vector<std::vector<CBlockInstance*>> made(kThreads);
    std::vector<CBlockInstance*> singleMade(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            singleMade[t] = pSingle->CreateInstance(PatchKey(1), nullptr, TRUE);
            if (singleMade[t] != nullptr)
                ++singles;
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(pTwoHomes->CreateInstance(PatchKey(2), nullptr, TRUE));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();

    EXPECT_EQ(singles.load(), 1);
    EXPECT_EQ(pSingle->GetInstanceCount(PatchKey(1)), 1);
    EXPECT_EQ(pTwoHomes->GetInstanceCount(PatchKey(2)), kThreads * kEach);
    EXPECT_EQ(catalog.GetInUseCount(), kThreads * kEach + 1);
    std::set<std::string> labels;
    for (const auto& list : made) {
        for (CBlockInstance* pInstance : list) {
            ASSERT_NE(pInstance, nullptr);
            labels.insert(pInstance->GetLabel());
        }
    }
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_TRUE(labels.count("TwoHomes_1") && labels.count("TwoHomes_200"));

    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (CBlockInstance* pInstance : made[t])
                EXPECT_TRUE(pTwoHomes->DeleteInstance(pInstance));
            if (singleMade[t] != nullptr) {
                EXPECT_TRUE(pSingle->DeleteInstance(singleMade[t]));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pTwoHomes->GetInstanceCount(PatchKey(2)), 0);
    EXPECT_EQ(pSingle->GetInstanceCount(PatchKey(1)), 0);
    EXPECT_EQ(catalog.GetInUseCount(), 0);
}

}  // namespace
}  // namespace cattest
