// The selector's drag states on a real patch window: moving, copying with CTRL, resizing by each
// anchor, the rubber band, CTRL clicks, the arrow keys and DELETE.
#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

#include "editor_fixture.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/balloon_tip.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace editortest {
namespace {

using EditorMouseTest = EditorTest;

POINT TopLeft(CObjectView* pObject) {
    return POINT{pObject->GetBoundingRect().left, pObject->GetBoundingRect().top};
}

TEST_F(EditorMouseTest, DraggingABlockMovesItByTheSnappedOffsetAsOneUndoableMove) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    const POINT before = TopLeft(pBlock);
    const POINT from = BodyCentre(pBlock);
    const POINT to = Offset(from, 61, 29);

    MoveTo(from);
    Press(from);
    MoveTo(Offset(from, 20, 10));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragMoving);
    MoveTo(to);
    Release(to);

    const POINT a = ztr::SnapToGrid(from);
    const POINT b = ztr::SnapToGrid(to);
    EXPECT_EQ(TopLeft(pBlock).x, before.x + (b.x - a.x));
    EXPECT_EQ(TopLeft(pBlock).y, before.y + (b.y - a.y));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragIdle);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Move\tCtrl+Z");
    EXPECT_NE(document->GetTitle().find(" *"), std::string::npos);

    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(TopLeft(pBlock).x, before.x);
    EXPECT_EQ(TopLeft(pBlock).y, before.y);
}

TEST_F(EditorMouseTest, ControlDuringAMoveCopiesTheSelectionOrBeepsWithoutMovement) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    const POINT from = BodyCentre(pBlock);

    // Back where it started: nothing to copy.
    MoveTo(from);
    Press(from);
    MoveTo(Offset(from, 30, 0));
    KeyDown(Qt::Key_Control);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragCopying);
    EXPECT_EQ(View().GetCursorMode(), 5);
    MoveTo(from, Qt::ControlModifier);
    Release(from, Qt::ControlModifier);
    KeyUp(Qt::Key_Control);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);

    const POINT to = Offset(from, 90, 60);
    MoveTo(from);
    Press(from);
    MoveTo(Offset(from, 30, 30));
    KeyDown(Qt::Key_Control);
    MoveTo(to, Qt::ControlModifier);
    Release(to, Qt::ControlModifier);
    KeyUp(Qt::Key_Control);
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(TopLeft(blocks[0]).x, TopLeft(pBlock).x) << "the original stays";
    const POINT a = ztr::SnapToGrid(from);
    const POINT b = ztr::SnapToGrid(to);
    // The copy is taken from the selection's snapped corner but placed from its own corner, so it
    // keeps the corner's distance from the grid on top of the mouse's offset.
    const POINT corner = TopLeft(pBlock);
    const POINT snappedCorner = ztr::SnapToGrid(corner);
    EXPECT_EQ(TopLeft(blocks[1]).x, corner.x + (b.x - a.x) + (corner.x - snappedCorner.x));
    EXPECT_EQ(TopLeft(blocks[1]).y, corner.y + (b.y - a.y) + (corner.y - snappedCorner.y));
    ASSERT_EQ(Patch().GetSelection().size(), 1u);
    EXPECT_EQ(Patch().GetSelection()[0], blocks[1]) << "the copy is selected";
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");
}

// A label of 240 x 120 at (120, 120), selected so that its anchors answer the mouse.
CLabelView* PlaceLabel(EditorTest& test, CPatchView& patch) {
    test.Command(kCmdToolTextLabel);
    EXPECT_EQ(patch.GetToolMode(), CPatchView::kToolLabel);
    test.Drag(POINT{120, 120}, POINT{360, 240});
    EXPECT_EQ(patch.GetToolMode(), CPatchView::kToolSelector);
    auto* pLabel = dynamic_cast<CLabelView*>(patch.GetObjects().back());
    EXPECT_NE(pLabel, nullptr);
    return pLabel;
}

TEST_F(EditorMouseTest, EachAnchorResizesOnlyItsOwnEdges) {
    NewDocument();
    CLabelView* pLabel = PlaceLabel(*this, Patch());
    ASSERT_NE(pLabel, nullptr);
    const RECT start = pLabel->GetBoundingRect();
    EXPECT_EQ(start.left, 120);
    EXPECT_EQ(start.bottom, 240);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Add Object\tCtrl+Z");

    // Each anchor dragged by (+12, +18): which edges follow.
    struct Case {
        int anchor;
        bool left, top, right, bottom;
    };
    const Case cases[] = {
        {0, true, true, false, false}, {1, false, true, false, false},
        {2, false, true, true, false}, {3, false, false, true, false},
        {4, false, false, true, true}, {5, false, false, false, true},
        {6, true, false, false, true}, {7, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        const RECT before = pLabel->GetBoundingRect();
        ASSERT_TRUE(pLabel->IsSelected());
        const POINT from = AnchorPoint(pLabel, c.anchor);
        Drag(from, Offset(from, 12, 18));
        const RECT after = pLabel->GetBoundingRect();
        EXPECT_EQ(after.left, before.left + (c.left ? 12 : 0));
        EXPECT_EQ(after.top, before.top + (c.top ? 18 : 0));
        EXPECT_EQ(after.right, before.right + (c.right ? 12 : 0));
        EXPECT_EQ(after.bottom, before.bottom + (c.bottom ? 18 : 0));
        EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Resize Object\tCtrl+Z");
        ASSERT_TRUE(Command(kCmdEditUndo));
        EXPECT_EQ(pLabel->GetBoundingRect().top, before.top);
        EXPECT_EQ(pLabel->GetBoundingRect().right, before.right);
        ASSERT_TRUE(Command(kCmdEditRedo));
        EXPECT_EQ(pLabel->GetBoundingRect().bottom, after.bottom);
        EXPECT_EQ(pLabel->GetBoundingRect().left, after.left);
        if (!pLabel->IsSelected())
            Click(Offset(AnchorPoint(pLabel, 0), 30, 30));
    }
}

TEST_F(EditorMouseTest, TheBandSelectsWhatItHoldsWholly) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{150, 150});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{350, 150});
    Click(POINT{600, 500});
    EXPECT_TRUE(Patch().GetSelection().empty());

    // From empty space round A and over half of B.
    const RECT a = pA->GetBoundingRect();
    const RECT b = pB->GetBoundingRect();
    const POINT from{a.left - 20, a.top - 20};
    const POINT to{(b.left + b.right) / 2, b.bottom + 20};
    MoveTo(from);
    Press(from);
    MoveTo(Offset(from, 40, 40));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragRectangle);
    EXPECT_EQ(View().GetCursorMode(), 2);
    MoveTo(to);
    Release(to);
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_FALSE(pB->IsSelected()) << "a partial band leaves the object out";

    // With CTRL a band round both toggles each.
    Drag(from, POINT{b.right + 20, b.bottom + 20}, Qt::ControlModifier);
    EXPECT_FALSE(pA->IsSelected());
    EXPECT_TRUE(pB->IsSelected());
}

TEST_F(EditorMouseTest, ControlClicksToggleOneObjectAndKeepTheRest) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{150, 150});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{350, 150});
    Click(BodyCentre(pA));
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_FALSE(pB->IsSelected());

    Click(BodyCentre(pB), Qt::ControlModifier);
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_TRUE(pB->IsSelected());

    Click(BodyCentre(pA), Qt::ControlModifier);
    EXPECT_FALSE(pA->IsSelected());
    EXPECT_TRUE(pB->IsSelected());
    EXPECT_EQ(Patch().GetSelection().size(), 1u);

    // A plain click selects one alone.
    Click(BodyCentre(pA));
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_FALSE(pB->IsSelected());
}

TEST_F(EditorMouseTest, ArrowKeysMoveTheSelectionByTheGridOrByOneWithShift) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    Click(BodyCentre(pBlock));
    const POINT start = TopLeft(pBlock);
    const CGridRule& grid = ztr::GetGridRule();

    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(TopLeft(pBlock).x, start.x + grid.nGridWidth);
    EXPECT_EQ(TopLeft(pBlock).y, start.y + grid.nGridHeight);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(TopLeft(pBlock).x, start.x + grid.nGridWidth - 1);
    EXPECT_EQ(TopLeft(pBlock).y, start.y + grid.nGridHeight - 1);
    EXPECT_EQ(Patch().GetHistory().GetUndoCount(), 5u) << "the insert and four moves";
}

TEST_F(EditorMouseTest, DeleteRemovesTheSelectionButOnlyBeepsInALockedPatch) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleCounter, POINT{200, 200});
    Click(BodyCentre(pBlock));
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Patch().GetObjects().empty());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Delete\tCtrl+Z");
    ASSERT_TRUE(Command(kCmdEditUndo));
    ASSERT_EQ(Patch().GetObjects().size(), 1u);
    EXPECT_EQ(Patch().GetObjects()[0], pBlock) << "the same block comes back";
    EXPECT_NE(pBlock->GetBlockInstance(), nullptr);

    document->ToggleLock();
    ASSERT_TRUE(PumpUntil([&] { return Patch().IsLocked() != FALSE; }));
    Key(Qt::Key_Delete);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Patch().GetObjects().size(), 1u);
    EXPECT_FALSE(Enabled(kCmdEditUndo)) << "no undo while locked";
    Unlock(*document);
}

TEST_F(EditorMouseTest, PlacingToolsPromptAndPlaceTheirControl) {
    NewDocument();
    const UINT tools[] = {kCmdToolTextLabel,      kCmdToolEdit,    kCmdToolHorizontalSlider,
                          kCmdToolVerticalSlider, kCmdToolCommand, kCmdToolComboBox,
                          kCmdToolCheckBox};
    LONG y = 20;
    for (UINT nTool : tools) {
        SCOPED_TRACE(nTool);
        ASSERT_TRUE(Command(nTool));
        CZontaraDoc::CCommandState state;
        View().GetCommandState(nTool, state);
        EXPECT_TRUE(state.bChecked);
        EXPECT_EQ(View().GetCursorMode(), 2);
        EXPECT_EQ(View().GetStatusText().rfind("Select where to put a new ", 0), 0u)
            << View().GetStatusText();
        const size_t nBefore = Patch().GetObjects().size();
        Drag(POINT{40, y}, POINT{200, y + 60});
        EXPECT_EQ(Patch().GetObjects().size(), nBefore + 1);
        EXPECT_EQ(Patch().GetToolMode(), CPatchView::kToolSelector);
        EXPECT_EQ(View().GetStatusText(), "");
        y += 80;
    }
    // ESC in a placing mode goes back to the selector.
    ASSERT_TRUE(Command(kCmdToolComboBox));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Patch().GetToolMode(), CPatchView::kToolSelector);
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

TEST_F(EditorMouseTest, AProtectedPatchTakesNoInputUntilItIsLocked) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    Patch().ClearSelection();
    Patch().Protect("secret");
    const POINT before = TopLeft(pBlock);
    Drag(BodyCentre(pBlock), Offset(BodyCentre(pBlock), 60, 60));
    Key(Qt::Key_Delete);
    EXPECT_FALSE(pBlock->IsSelected());
    EXPECT_EQ(TopLeft(pBlock).x, before.x);
    EXPECT_EQ(Patch().GetObjects().size(), 1u);

    Patch().Unprotect();
    Click(BodyCentre(pBlock));
    EXPECT_TRUE(pBlock->IsSelected());
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

TEST_F(EditorMouseTest, DraggingPastTheWindowScrollsAndSelectionsAreBroughtIntoView) {
    NewDocument();
    CBlockView* pFar = DropBlock(CLSID_SampleGain, POINT{1500, 1200});
    CBlockView* pNear = DropBlock(CLSID_SampleGain, POINT{100, 100});
    View().RefreshPatch();
    // Inserting the far block brought it into view; back to the top-left.
    View().ScrollTo(POINT{0, 0});
    ASSERT_EQ(Patch().GetScrollPosition().x, 0);

    // A band pulled past the right edge scrolls by as much as the mouse is beyond it.
    const POINT from{600, 300};
    MoveTo(from);
    Press(from);
    const SIZE client = View().GetClientSize();
    MoveTo(POINT{client.cx + 50, 300});
    EXPECT_EQ(Patch().GetScrollPosition().x, 50);
    Release(POINT{client.cx + 50, 300});

    // Selecting the far block scrolls just enough to show it.
    View().ScrollTo(POINT{0, 0});
    Patch().ClearSelection();
    Patch().SelectObject(pFar, TRUE, TRUE);
    Patch().EnsureVisible();
    const RECT& far = pFar->GetBoundingRect();
    EXPECT_EQ(Patch().GetScrollPosition().x, far.right - client.cx);
    EXPECT_EQ(Patch().GetScrollPosition().y, far.bottom - client.cy);

    // A selection larger than the window that overlaps the visible part stays where it is.
    Patch().SelectObject(pNear, TRUE, TRUE);
    const POINT before = Patch().GetScrollPosition();
    Patch().EnsureVisible();
    EXPECT_EQ(Patch().GetScrollPosition().x, before.x);
    EXPECT_EQ(Patch().GetScrollPosition().y, before.y);
}

// The patch window's frame owns the balloon; the patch tells it what the mouse rests on.
TEST_F(EditorMouseTest, HoveringABlockOrItsPinsShowsItsTextInTheFramesBalloon) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    pBlock->SetComment("halves the level");
    CBalloonTip& tip = document->GetFrame()->GetBalloonTip();
    const std::string strLabel = pBlock->GetBlockInstance()->GetLabel();
    ASSERT_FALSE(strLabel.empty());
    struct Case {
        const char* where;
        POINT at;
        bool bShown;
    };
    const Case cases[] = {{"body", BodyCentre(pBlock), true},
                          {"nothing", POINT{700, 500}, false},
                          {"input pin", InputPin(pBlock, 0), true},
                          {"output pin", OutputPin(pBlock, 0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MoveTo(c.at);
        // The comment is the second part, one click on the tip away.
        EXPECT_EQ(tip.GetTipText(), c.bShown ? strLabel + "  " : "");
        EXPECT_EQ(tip.IsHiddenByEvent(), !c.bShown);
    }
}

// The right button over a block opens the menu of its commands, titled with its label.
TEST_F(EditorMouseTest, TheBlocksMenuCarriesItsCommandsToTheWindow) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    const QString label = QString::fromStdString(pBlock->GetBlockInstance()->GetLabel());
    auto openMenu = [&](POINT at) -> QMenu* {
        MoveTo(at);
        Press(at, Qt::NoModifier, Qt::RightButton);
        Release(at, Qt::NoModifier, Qt::RightButton);
        for (QMenu* pMenu : View().findChildren<QMenu*>()) {
            if (pMenu->title() == label && pMenu->isVisible())
                return pMenu;
        }
        return nullptr;
    };
    // An output pin has no menu of the block's commands.
    EXPECT_EQ(openMenu(OutputPin(pBlock, 0)), nullptr);
    Patch().ClearSelection();

    QMenu* pMenu = openMenu(BodyCentre(pBlock));
    ASSERT_NE(pMenu, nullptr);
    QStringList texts;
    for (QAction* pAction : pMenu->actions()) {
        if (!pAction->isSeparator())
            texts << pAction->text() + (pAction->isEnabled() ? "" : " (off)");
    }
    // The gain is a passive block: its menu has the passive texts, after its one command
    // parameter (the activation switch).
    ASSERT_FALSE(pBlock->IsActiveBlock());
    EXPECT_EQ(texts.join('|').toStdString(),
              "Deactivate|Set &params...|Set cust&om params... (off)|Param export list...|"
              "Set &label...|Comment...|About&... (off)|&Block Info...|L&ocate|Cu&t|&Copy|"
              "&Delete|&Select depending blocks|Select &All");
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->data().toUInt() == kCmdEditDelete)
            pAction->trigger();
    }
    pMenu->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ObjectsOf<CBlockView>().empty());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Delete\tCtrl+Z");
}

}  // namespace
}  // namespace editortest
