// Blocks and links of the sample library through the patch view's record: a link first in the
// list carries its blocks inside its own record, and a store after a load gives the same bytes.
#include <algorithm>

#include "patch_view_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/patch_data.h"

namespace patchviewtest {
namespace {

class PatchViewLinksTest : public PatchViewTest {
protected:
    // Gain A's output into gain B's input; the link goes to the head of the list.
    CBlockLinkView* Link(CPatchView& view, CBlockView* pSource, CBlockView* pDestination) {
        auto* pLink = new CBlockLinkView(&view);
        view.AddObject(pLink, TRUE);
        pLink->StartAtOutput(pSource, 0);
        EXPECT_TRUE(pLink->CanConnect(pDestination, 0, CBlockLinkView::kToInput));
        pLink->ConnectTo(pDestination, 0, CBlockLinkView::kToInput);
        return pLink;
    }
};

size_t Find(const std::vector<BYTE>& bytes, const std::string& text, size_t from = 0) {
    const auto it =
        std::search(bytes.begin() + static_cast<long>(from), bytes.end(), text.begin(), text.end(),
                    [](BYTE b, char c) { return b == static_cast<BYTE>(c); });
    return it == bytes.end() ? std::string::npos : static_cast<size_t>(it - bytes.begin());
}

TEST_F(PatchViewLinksTest, ALinkFirstInTheListWritesItsBlocksInsideItsRecord) {
    std::vector<BYTE> stored;
    {
        CPatchView view;
        CBlockView* pA = Insert(view, CLSID_SampleGain, POINT{100, 100});
        CBlockView* pB = Insert(view, CLSID_SampleGain, POINT{300, 100});
        CBlockLinkView* pLink = Link(view, pA, pB);
        ASSERT_NE(pLink->GetConnection(), nullptr);
        ASSERT_EQ(view.GetObjects().front(), pLink);
        stored = Store(view);
    }
    EXPECT_EQ(InUse(), 0);
    // The list's first reference is the link's class; the block class follows inside its record.
    Bytes head;
    head.u32(1).newClass("CPatchView").u32(2).defaultFont().u32(0).u16(3);
    ASSERT_GT(stored.size(), head.v.size());
    EXPECT_TRUE(std::equal(head.v.begin(), head.v.end(), stored.begin()));
    EXPECT_EQ(Find(stored, "CBlockLinkView"), head.v.size() + 6);
    EXPECT_GT(Find(stored, "CBlockView"), Find(stored, "CBlockLinkView"));

    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(stored, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_EQ(TakeMessages().find("Deleting"), std::string::npos);
    const std::vector<CObjectView*>& objects = pLoaded->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    auto* pLink = dynamic_cast<CBlockLinkView*>(objects[0]);
    auto* pA = dynamic_cast<CBlockView*>(objects[1]);
    auto* pB = dynamic_cast<CBlockView*>(objects[2]);
    ASSERT_NE(pLink, nullptr);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pLink->GetSource(), pA);
    EXPECT_EQ(pLink->GetDestination(), pB);
    ASSERT_NE(pLink->GetConnection(), nullptr);
    EXPECT_EQ(pB->GetBlockInstance()->GetInputConnection(0), pLink->GetConnection());
    // The engine made the blocks as their records came: the link's destination first.
    const std::vector<CBlockInstance*> expected{pB->GetBlockInstance(), pA->GetBlockInstance()};
    EXPECT_EQ(pLoaded->GetPatchData()->GetBlocks(), expected);
    EXPECT_EQ(Store(*pLoaded), stored);
    EXPECT_FALSE(pLoaded->RemoveBrokenObjects());
}

TEST_F(PatchViewLinksTest, ABlockNotInstalledGoesWithItsLinksAfterLoading) {
    std::vector<BYTE> stored;
    {
        CPatchView view;
        CBlockView* pA = Insert(view, CLSID_SampleCounter, POINT{100, 300});
        CBlockView* pB = Insert(view, CLSID_SampleGain, POINT{100, 100});
        CBlockView* pC = Insert(view, CLSID_SampleGain, POINT{300, 100});
        Link(view, pB, pC);
        static_cast<void>(pA);
        stored = Store(view);
    }
    // The first gain's class identifier (the link's source, written second) becomes unknown.
    const GUID& gain = CLSID_SampleGain;
    Bytes id;
    id.u32(gain.Data1).u16(gain.Data2).u16(gain.Data3);
    for (BYTE b : gain.Data4)
        id.u8(b);
    const size_t first = Find(stored, std::string(id.v.begin(), id.v.end()));
    ASSERT_NE(first, std::string::npos);
    const size_t second = Find(stored, std::string(id.v.begin(), id.v.end()), first + 1);
    ASSERT_NE(second, std::string::npos);
    stored[second] ^= 0xFF;
    TakeMessages();

    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(stored, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    const std::string messages = TakeMessages();
    EXPECT_NE(messages.find("\" not installed.\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Deleting hanging link.\n"), std::string::npos) << messages;
    EXPECT_EQ(pLoaded->GetObjects().size(), 4u);
    EXPECT_EQ(InUse(), 2);

    EXPECT_TRUE(pLoaded->RemoveBrokenObjects());
    const std::vector<CObjectView*>& objects = pLoaded->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    for (CObjectView* pObject : objects) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_TRUE(pBlock->GetInputLinks().empty());
        EXPECT_TRUE(pBlock->GetOutputLinks().empty());
    }
    EXPECT_EQ(pLoaded->GetPatchData()->GetBlocks().size(), 2u);
    std::unique_ptr<CPatchView> pAgain = Load(Store(*pLoaded), &error);
    ASSERT_NE(pAgain, nullptr) << error;
    EXPECT_EQ(pAgain->GetObjects().size(), 2u);
}

TEST_F(PatchViewLinksTest, RemovingABlockTakesItsLinkOffTheEngine) {
    CPatchView view;
    CBlockView* pA = Insert(view, CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = Insert(view, CLSID_SampleGain, POINT{300, 100});
    CBlockLinkView* pLink = Link(view, pA, pB);
    view.RemoveObject(pLink, FALSE);
    EXPECT_EQ(pB->GetBlockInstance()->GetInputConnection(0), nullptr);
    view.RemoveObject(pA, FALSE);
    EXPECT_EQ(view.GetObjects(), std::vector<CObjectView*>{pB});
    EXPECT_EQ(InUse(), 1);
}

}  // namespace
}  // namespace patchviewtest
