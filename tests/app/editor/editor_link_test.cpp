// Links drawn with the mouse: from an output pin to a compatible input only, with bend points
// added by clicks on empty space and moved later, branching, parameter links from a changer's
// pin, and ESC removing a half-drawn link.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"

namespace editortest {
namespace {

using EditorLinkTest = EditorTest;

TEST_F(EditorLinkTest, ADataLinkEndsOnlyOnACompatibleInput) {
    NewDocument();
    CBlockView* pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{100, 200});
    CBlockView* pText = DropBlock(CLSID_GenericConcatenate, POINT{300, 100});
    CBlockView* pCount = DropBlock(CLSID_GenericTimingInfo, POINT{300, 300});

    // Hovering the output shows the link cursor; a press starts the link.
    MoveTo(OutputPin(pBang, 0));
    EXPECT_EQ(View().GetCursorMode(), 8);
    Press(OutputPin(pBang, 0));
    Release(OutputPin(pBang, 0));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragDataLink);
    ASSERT_NE(Patch().GetDrawnLink(), nullptr);

    // A bang does not go into a string input: the not-allowed cursor, and a click there does
    // nothing.
    MoveTo(InputPin(pText, 0));
    EXPECT_EQ(View().GetCursorMode(), 1);
    Click(InputPin(pText, 0));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragDataLink);
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());

    // Any datatype goes into the counter's input.
    MoveTo(InputPin(pCount, 0));
    EXPECT_EQ(View().GetCursorMode(), 8);
    Click(InputPin(pCount, 0));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragIdle);
    const std::vector<CBlockLinkView*> links = ObjectsOf<CBlockLinkView>();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->GetSource(), pBang);
    EXPECT_EQ(links[0]->GetDestination(), pCount);
    EXPECT_NE(links[0]->GetConnection(), nullptr) << "connected in the engine";
    EXPECT_EQ(Patch().GetObjects().front(), links[0]) << "drawn under the blocks";
    EXPECT_TRUE(links[0]->IsSelected());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Add Link\tCtrl+Z");

    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());
    EXPECT_TRUE(pCount->GetInputLinks().empty());
    ASSERT_TRUE(Command(kCmdEditRedo));
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 1u);
    EXPECT_NE(links[0]->GetConnection(), nullptr);
}

TEST_F(EditorLinkTest, ClicksOnEmptySpaceAddBendPointsThatCanBeDraggedLater) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{400, 300});
    Press(OutputPin(pA, 0));
    Release(OutputPin(pA, 0));
    // Releasing over empty space keeps the link going; a click there adds a bend point.
    const POINT bend{250, 100};
    MoveTo(bend);
    Press(bend);
    Release(bend);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragDataLink);
    EXPECT_EQ(Patch().GetDrawnLink()->GetAnchorCount(), 2);
    Click(InputPin(pB, 0));
    const std::vector<CBlockLinkView*> links = ObjectsOf<CBlockLinkView>();
    ASSERT_EQ(links.size(), 1u);
    CBlockLinkView* pLink = links[0];
    ASSERT_EQ(pLink->GetAnchorCount(), 3);
    EXPECT_EQ(pLink->GetAnchors()[1].x, ztr::SnapToGrid(bend).x);

    // The link is selected: its inner point shows the move cursor and follows a drag.
    const POINT inner = pLink->GetAnchors()[1];
    MoveTo(inner);
    EXPECT_EQ(View().GetCursorMode(), 3);
    MoveTo(inner);
    Press(inner);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragBendPoint);
    const POINT to{inner.x + 30, inner.y + 60};
    MoveTo(to);
    Release(to);
    EXPECT_EQ(pLink->GetAnchors()[1].x, ztr::SnapToGrid(to).x);
    EXPECT_EQ(pLink->GetAnchors()[1].y, ztr::SnapToGrid(to).y);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Modify Link\tCtrl+Z");
    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(pLink->GetAnchors()[1].x, inner.x);
    EXPECT_EQ(pLink->GetAnchors()[1].y, inner.y);
}

TEST_F(EditorLinkTest, EscapeRemovesAHalfDrawnLink) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{100, 100});
    Press(OutputPin(pA, 0));
    Release(OutputPin(pA, 0));
    Click(POINT{300, 300});
    ASSERT_NE(Patch().GetDrawnLink(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Patch().GetDrawnLink(), nullptr);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragIdle);
    EXPECT_EQ(Patch().GetObjects().size(), 1u);
    EXPECT_TRUE(pA->GetOutputLinks().empty());
}

TEST_F(EditorLinkTest, ShiftOnALinkBranchesANewLinkFromIt) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{400, 100});
    CBlockView* pC = DropBlock(CLSID_SampleGain, POINT{400, 300});
    Press(OutputPin(pA, 0));
    Release(OutputPin(pA, 0));
    Click(InputPin(pB, 0));
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 1u);
    CBlockLinkView* pFirst = ObjectsOf<CBlockLinkView>()[0];
    Click(POINT{600, 500});

    const POINT on{(pFirst->GetAnchors()[0].x + pFirst->GetAnchors()[1].x) / 2,
                   pFirst->GetAnchors()[0].y};
    MoveTo(on, Qt::ShiftModifier);
    EXPECT_EQ(View().GetCursorMode(), 8);
    Press(on, Qt::ShiftModifier);
    Release(on, Qt::ShiftModifier);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragDataLink);
    Click(InputPin(pC, 0));
    const std::vector<CBlockLinkView*> links = ObjectsOf<CBlockLinkView>();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->GetSource(), pA) << "the branch starts at the same output";
    EXPECT_EQ(links[0]->GetDestination(), pC);
}

TEST_F(EditorLinkTest, AParameterLinkRunsFromAChangersPinToAnExportedParameter) {
    NewDocument();
    CBlockView* pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{300, 300});
    ASSERT_FALSE(pBang->GetExported().empty()) << "the period has a pin";
    ASSERT_TRUE(Command(kCmdToolEdit));
    Drag(POINT{60, 60}, POINT{180, 90});
    const std::vector<CEditParamChangerView*> edits = ObjectsOf<CEditParamChangerView>();
    ASSERT_EQ(edits.size(), 1u);
    CEditParamChangerView* pEdit = edits[0];

    const POINT pin = PinCentre(pEdit, 0);
    MoveTo(pin);
    EXPECT_EQ(View().GetCursorMode(), 8);
    Press(pin);
    Release(pin);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragParamLink);
    // An input is no target for a parameter link.
    MoveTo(BodyCentre(pBang));
    EXPECT_EQ(View().GetCursorMode(), 1);
    Click(ParamPin(pBang, 0));
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragIdle);
    const std::vector<CParamLinkView*> links = ObjectsOf<CParamLinkView>();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->GetDestination(), pBang);
    EXPECT_EQ(pEdit->GetLinks().size(), 1u);
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_INTEGER_CAST) << "the period is an integer";
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Add Link\tCtrl+Z");
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

// The link's context menu, open on the window.
QMenu* LinkMenu(CZontaraView& view) {
    for (QMenu* pMenu : view.findChildren<QMenu*>()) {
        if (pMenu->title() == "Link" && pMenu->isVisible())
            return pMenu;
    }
    return nullptr;
}

void Choose(QMenu* pMenu, UINT nCommand) {
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->data().toUInt() == nCommand) {
            pAction->trigger();
            break;
        }
    }
    pMenu->close();
    QCoreApplication::processEvents();
}

TEST_F(EditorLinkTest, TheLinkMenuAddsAndRemovesBendPoints) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{400, 100});
    DrawLink(OutputPin(pA, 0), InputPin(pB, 0));
    CBlockLinkView* pLink = ObjectsOf<CBlockLinkView>().at(0);
    ASSERT_EQ(pLink->GetAnchorCount(), 2);
    const POINT start = pLink->GetAnchors()[0];
    const POINT end = pLink->GetAnchors()[1];
    const POINT middle{(start.x + end.x) / 2, start.y};

    MoveTo(middle);
    Press(middle, Qt::NoModifier, Qt::RightButton);
    Release(middle, Qt::NoModifier, Qt::RightButton);
    QMenu* pMenu = LinkMenu(View());
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdAddPin);
    ASSERT_EQ(pLink->GetAnchorCount(), 3);
    EXPECT_EQ(pLink->GetAnchors()[1].x, middle.x);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Modify Link\tCtrl+Z");

    // On the new bend point of the selected link the menu offers to remove it.
    ASSERT_TRUE(pLink->IsSelected());
    MoveTo(middle);
    Press(middle, Qt::NoModifier, Qt::RightButton);
    Release(middle, Qt::NoModifier, Qt::RightButton);
    pMenu = LinkMenu(View());
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdRemovePin);
    EXPECT_EQ(pLink->GetAnchorCount(), 2);

    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(pLink->GetAnchorCount(), 3);
    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(pLink->GetAnchorCount(), 2);
}

}  // namespace
}  // namespace editortest
