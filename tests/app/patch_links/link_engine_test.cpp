// Data links between blocks with real instances: the engine connection, the datatype rule and the
// load-time checks.
#include <gtest/gtest.h>

#include "link_stand_ins.h"
#include "patch_test_support.h"
#include "zontara/app/block_link_view.h"
#include "zontara/core/channel_consumer.h"

namespace {

class DataLinkEngineTest : public patchtest::PatchTest {
protected:
    DataLinkEngineTest() {
        m_view.m_pPatchData = patch.get();
        m_pSourceInstance = Add({.name = "src", .active = true, .inputs = {}});
        m_pDestinationInstance = Add({.name = "dst", .inputs = {0}});
        m_pSource = m_view.Add(new CTestBlockView(&m_view));
        m_pDestination = m_view.Add(new CTestBlockView(&m_view));
        m_pSource->SetBlockInstance(m_pSourceInstance);
        m_pDestination->SetBlockInstance(m_pDestinationInstance);
        m_pSource->SetPins({RECT{94, 10, 100, 22}});
        m_pDestination->SetPins({RECT{200, 40, 206, 52}, RECT{300, 40, 306, 52}});
    }
    ~DataLinkEngineTest() override {
        CTestBlockView::s_loadInstances.clear();
        CPatchView::s_pLoadPatchData = nullptr;
    }

    CBlockLinkView* Connect() {
        auto* pLink = new CBlockLinkView(&m_view);
        m_view.Add(pLink);
        pLink->StartAtOutput(m_pSource, 0);
        pLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToInput);
        return pLink;
    }

    CPatchView m_view;
    CBlockInstance* m_pSourceInstance = nullptr;
    CBlockInstance* m_pDestinationInstance = nullptr;
    CTestBlockView* m_pSource = nullptr;
    CTestBlockView* m_pDestination = nullptr;
};

TEST_F(DataLinkEngineTest, ConnectingMakesTheEngineConnectionAndDetachingReleasesIt) {
    CBlockLinkView* pLink = Connect();
    ASSERT_NE(pLink->GetConnection(), nullptr);
    EXPECT_EQ(m_pDestinationInstance->GetInputConnection(0), pLink->GetConnection());
    EXPECT_FALSE(pLink->EndsAtParam());
    EXPECT_TRUE(pLink->IsCompatible());
    EXPECT_TRUE(pLink->IsMainLink());  // into input 0 of a passive block
    EXPECT_EQ(pLink->GetDescription(POINT{}).rfind("Link; From(", 0), 0u);
    EXPECT_NE(pLink->GetDescription(POINT{}).find("Input #0); Datatype("), std::string::npos);

    CBlockLinkView second(&m_view);
    second.StartAtOutput(m_pSource, 0);
    EXPECT_FALSE(second.CanConnect(m_pDestination, 0, CBlockLinkView::kToInput));

    pLink->Detach();
    EXPECT_EQ(pLink->GetConnection(), nullptr);
    EXPECT_EQ(m_pDestinationInstance->GetInputConnection(0), nullptr);
    EXPECT_TRUE(second.CanConnect(m_pDestination, 0, CBlockLinkView::kToInput));
}

TEST_F(DataLinkEngineTest, LoadingReconnectsAFittingLinkAndMarksAHangingOne) {
    // The blocks come first in the list, so the link record names them by reference.
    Connect();
    std::vector<BYTE> stored = testing_support::Store(&m_view);
    static_cast<CLinkView*>(m_view.At(2))->Detach();

    CPatchView::s_pLoadPatchData = patch.get();
    CTestBlockView::s_loadInstances = {m_pSourceInstance, m_pDestinationInstance};
    {
        std::unique_ptr<CPatchView> pLoaded = testing_support::LoadPatch(stored);
        auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->At(2));
        ASSERT_NE(pLink, nullptr);
        EXPECT_FALSE(pLink->IsBroken());
        ASSERT_NE(pLink->GetConnection(), nullptr);
        EXPECT_EQ(m_pDestinationInstance->GetInputConnection(0), pLink->GetConnection());
        EXPECT_EQ(testing_support::Store(pLoaded.get()), stored);
        pLink->Detach();
    }

    // The same record naming output 5 of a block with one output.
    const size_t outputAt = stored.size() - 2 * sizeof(DWORD);
    stored[outputAt] = 5;
    sink.Clear();
    CTestBlockView::s_loadInstances = {m_pSourceInstance, m_pDestinationInstance};
    std::unique_ptr<CPatchView> pLoaded = testing_support::LoadPatch(stored);
    auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->At(2));
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(pLink->IsBroken());
    EXPECT_EQ(pLink->GetConnection(), nullptr);
    EXPECT_NE(sink.Text().find("Deleting hanging link."), std::string::npos) << sink.Text();
}

}  // namespace
