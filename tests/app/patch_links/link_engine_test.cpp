// Data links between blocks of the sample library: the engine connection, the datatype rule and
// the load-time checks.
#include <gtest/gtest.h>

#include "patch_view_fixture.h"
#include "record_bytes.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel_consumer.h"

namespace {

// Two gains (passive, one input and one output of any datatype) placed apart.
class DataLinkEngineTest : public apptest::PatchViewTest {
protected:
    DataLinkEngineTest() {
        m_pSource = AddBlock(m_view, CLSID_SampleGain, POINT{0, 0});
        m_pDestination = AddBlock(m_view, CLSID_SampleGain, POINT{200, 40});
        m_pDestinationInstance = m_pDestination->GetBlockInstance();
    }

    // Listed after the blocks, so that the link's record names them by reference.
    CBlockLinkView* Connect() {
        auto* pLink = apptest::AddTo(m_view, new CBlockLinkView(&m_view));
        pLink->StartAtOutput(m_pSource, 0);
        pLink->ConnectTo(m_pDestination, 0, CBlockLinkView::kToInput);
        return pLink;
    }

    CPatchView m_view;
    CBlockView* m_pSource = nullptr;
    CBlockView* m_pDestination = nullptr;
    CBlockInstance* m_pDestinationInstance = nullptr;
};

TEST_F(DataLinkEngineTest, ConnectingMakesTheEngineConnectionAndDetachingReleasesIt) {
    ASSERT_NE(m_pDestinationInstance, nullptr);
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
    second.Detach();
}

TEST_F(DataLinkEngineTest, LoadingReconnectsAFittingLinkAndMarksAHangingOne) {
    Connect();
    std::vector<BYTE> stored = Store(m_view);
    {
        std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
        ASSERT_EQ(pLoaded->GetObjects().size(), 3u);
        auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->GetObjects()[2]);
        CBlockView* pDestination = apptest::BlockAt(*pLoaded, 1);
        ASSERT_NE(pLink, nullptr);
        ASSERT_NE(pDestination, nullptr);
        EXPECT_FALSE(pLink->IsBroken());
        ASSERT_NE(pLink->GetConnection(), nullptr);
        EXPECT_EQ(pDestination->GetBlockInstance()->GetInputConnection(0), pLink->GetConnection());
        EXPECT_EQ(Store(*pLoaded), stored);
    }
    EXPECT_EQ(TakeMessages().find("Deleting"), std::string::npos);

    // The same record naming output 5 of a block with one output: the link's record ends with the
    // output and the kind, and the view's tail follows it.
    const size_t outputAt =
        stored.size() - apptest::Bytes().patchTail().v.size() - 2 * sizeof(DWORD);
    ASSERT_EQ(stored[outputAt], 0);
    stored[outputAt] = 5;
    std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
    auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->GetObjects().at(2));
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(pLink->IsBroken());
    EXPECT_EQ(pLink->GetConnection(), nullptr);
    const std::string messages = TakeMessages();
    EXPECT_NE(messages.find("Deleting hanging link."), std::string::npos) << messages;
}

}  // namespace
