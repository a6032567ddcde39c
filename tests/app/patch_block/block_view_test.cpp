// A placed block: its box and pins at its position, exported-parameter pins, the status text of
// its pins, and painting.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "block_patch_bytes.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace blocktest {
namespace {

TEST_F(BlockTest, PlacedBlockHasItsPinsAtItsPosition) {
    CPatchView view;
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, {100, 50});
    const RECT body = pGain->GetBodyRect();
    EXPECT_EQ(body.left, 100);
    EXPECT_EQ(body.top, 50);
    EXPECT_GE(body.bottom - body.top, 28);  // one pin row: 20 + 8
    EXPECT_EQ(pGain->GetBoundingRect().right, body.right + 6);
    ASSERT_EQ(pGain->GetHandleCount(), 2);
    EXPECT_EQ(pGain->GetHandles()[0].left, 100);
    EXPECT_EQ(pGain->GetHandles()[1].left, body.right - 1);

    CBlockView::PinKind kind{};
    int nIndex = -1;
    ASSERT_TRUE(pGain->ClassifyPin(1, kind, nIndex));
    EXPECT_EQ(kind, CBlockView::kOutputPin);
    EXPECT_EQ(nIndex, 0);
    EXPECT_FALSE(pGain->ClassifyPin(2, kind, nIndex));

    // Moving carries body, pins and icon along.
    const RECT pinBefore = pGain->GetHandles()[0];
    const RECT iconBefore = pGain->GetIconRect();
    pGain->MoveBy(SIZE{-10, 5}, TRUE);
    EXPECT_EQ(pGain->GetBodyRect().left, 90);
    EXPECT_EQ(pGain->GetHandles()[0].top, pinBefore.top + 5);
    EXPECT_EQ(pGain->GetIconRect().left, iconBefore.left - 10);
}

TEST_F(BlockTest, BlockThatCannotBeMadeIsReported) {
    // {5E1D0C2B-7A3F-4E61-9B08-1C2D3E4F5A6B}: a class nothing serves.
    constexpr CLSID kGhost = {
        0x5E1D0C2B, 0x7A3F, 0x4E61, {0x9B, 0x08, 0x1C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B}};
    CPatchView view;
    CBlockType ghost(kGhost, "Ghost", manager.GetLibraryTree());
    CBlockView block(&view);
    EXPECT_FALSE(block.CreateFromType(&ghost, "Ghost"));
    EXPECT_EQ(block.GetBlockInstance(), nullptr);
    EXPECT_NE(TakeMessages().find("Cannot instantiate a Ghost block.\n"), std::string::npos);
}

TEST_F(BlockTest, ExportingTwiceKeepsOneEntry) {
    CPatchView view;
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter);
    EXPECT_EQ(pCounter->SetExported(0, TRUE), 0);
    EXPECT_EQ(pCounter->SetExported(0, TRUE), 0);
    EXPECT_EQ(pCounter->GetExported(), std::vector<LONG>{0});
    pCounter->UpdateLayout();
    ASSERT_EQ(pCounter->GetHandleCount(), 1);
    const RECT pin = pCounter->GetHandles()[0];
    EXPECT_NE(pCounter->GetDescription({pin.left, pin.top})
                  .find("Pin(PARAM #0); Name(Step); Type(Integer); Value(1); "),
              std::string::npos);
    EXPECT_EQ(pCounter->SetExported(0, FALSE), 0);
    EXPECT_EQ(pCounter->SetExported(0, FALSE), -1);
}

TEST_F(BlockTest, UndefinedValueForAnOrdinaryParameterChangesNothing) {
    CPatchView view;
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter);
    pCounter->SetParam(kCounterStep, CParamValue(4));
    pCounter->SetParam(kCounterStep, CParamValue());
    CParamValue step;
    ASSERT_EQ(pCounter->GetBlockInstance()->GetParam(kCounterStep, &step), S_OK);
    EXPECT_EQ(step.GetInt(), 4);
}

TEST_F(BlockTest, DescriptionNamesThePinUnderTheMouse) {
    CPatchView view;
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain);
    const std::string head = "Block(" + pGain->GetBlockInstance()->GetLabel() + "); Type(" +
                             pGain->GetBlockInstance()->GetName() + "); ";
    const RECT body = pGain->GetBodyRect();
    EXPECT_EQ(pGain->GetDescription({body.left + 20, body.top + 2}), head);
    const RECT in = pGain->GetHandles()[0];
    EXPECT_EQ(pGain->GetDescription({in.left, in.top}).rfind(head + "Pin(INPUT #0); Name(In); ", 0),
              0u);
    const RECT out = pGain->GetHandles()[1];
    EXPECT_EQ(
        pGain->GetDescription({out.left, out.top}).rfind(head + "Pin(OUTPUT #0);Name(Out); ", 0),
        0u);
}

QRgb PixelInside(const QImage& image, const RECT& rc) {
    return image.pixel(rc.left + 2, rc.bottom - 3);
}

TEST_F(BlockTest, DrawsActiveBlocksYellowAndNothingWhenProtected) {
    CPatchView view;
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, {10, 10});
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, {120, 10});
    // The gain deactivated: crossed out.
    pGain->SetParam(pGain->GetBlockInstance()->GetNumParams() + kSystemParamActivation,
                    CParamValue());
    ASSERT_FALSE(pGain->GetBlockInstance()->IsActivated());

    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter dc(&image);
        dc.setPen(Qt::black);
        dc.setBrush(Qt::white);
        pCounter->Draw(dc);
        pGain->Draw(dc);
        pCounter->DrawScaled(dc);
    }
    EXPECT_EQ(PixelInside(image, pCounter->GetBodyRect()), qRgb(254, 254, 230));
    EXPECT_EQ(PixelInside(image, pGain->GetBodyRect()), qRgb(255, 255, 255));

    view.Protect("");
    QImage blank(240, 80, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    {
        QPainter dc(&blank);
        pCounter->Draw(dc);
    }
    EXPECT_EQ(PixelInside(blank, pCounter->GetBodyRect()), QColor(Qt::gray).rgb());
}

// Two gains linked output to input, all three owned by the view.
class LinkedBlocksTest : public BlockTest {
protected:
    LinkedBlocksTest() {
        pFirst = AddBlock(view, CLSID_SampleGain, {0, 0});
        pSecond = AddBlock(view, CLSID_SampleGain, {200, 100});
        pLink = apptest::AddTo(view, new CBlockLinkView(&view), TRUE);
        pLink->StartAtOutput(pFirst, 0);
        pLink->ConnectTo(pSecond, 0, CBlockLinkView::kToInput);
    }

    CPatchView view;
    CBlockView* pFirst = nullptr;
    CBlockView* pSecond = nullptr;
    CBlockLinkView* pLink = nullptr;
};

TEST_F(LinkedBlocksTest, MovingABlockDragsTheEndsOfItsUnselectedLinks) {
    ASSERT_EQ(pFirst->GetOutputLinks(), std::vector<CObjectView*>{pLink});
    ASSERT_EQ(pSecond->GetInputLinks(), std::vector<CObjectView*>{pLink});
    const int nLast = pLink->GetAnchorCount() - 1;
    const POINT first = pLink->GetAnchors()[0];
    const POINT last = pLink->GetAnchors()[nLast];

    pFirst->MoveBy(SIZE{0, 7}, FALSE);
    EXPECT_EQ(pLink->GetAnchors()[0].y, first.y + 7);
    pSecond->MoveBy(SIZE{-3, 0}, FALSE);
    EXPECT_EQ(pLink->GetAnchors()[nLast].x, last.x - 3);
    // With keepLinks, or for a selected link (the view moves it), the link stays.
    pSecond->MoveBy(SIZE{-3, 0}, TRUE);
    pLink->SetSelected(TRUE, FALSE);
    pFirst->MoveBy(SIZE{0, 7}, FALSE);
    EXPECT_EQ(pLink->GetAnchors()[0].y, first.y + 7);
    EXPECT_EQ(pLink->GetAnchors()[nLast].x, last.x - 3);
}

TEST_F(LinkedBlocksTest, DesignModeFollowsTheMainInputChain) {
    pFirst->MarkDepending(2);
    EXPECT_FALSE(pFirst->IsDesignMode());
    EXPECT_FALSE(pLink->IsDesignMode());
    EXPECT_FALSE(pSecond->IsDesignMode());
    // Already visited: nothing changes until the marks are reset.
    pFirst->MarkDepending(1);
    EXPECT_FALSE(pSecond->IsDesignMode());
    pFirst->SetVisitMark(0);
    pSecond->SetVisitMark(0);
    pFirst->MarkDepending(1);
    EXPECT_TRUE(pSecond->IsDesignMode());
}

TEST_F(LinkedBlocksTest, DetachedBlockLeavesItsLinksWithoutThisEnd) {
    pSecond->Detach();
    EXPECT_TRUE(pSecond->GetInputLinks().empty());
    EXPECT_EQ(pLink->GetDestination(), nullptr);
    EXPECT_EQ(pSecond->GetBlockInstance(), nullptr);
}

}  // namespace
}  // namespace blocktest
