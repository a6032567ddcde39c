// Blocks put into the active patch from the block tree: by double-click, Enter and "Allocate" each
// is one undoable "Add Block" that marks the document and comes into view, as a drop is; a drop
// leaves the tree as it was.
#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>

#include <functional>
#include <memory>

#include "generic_clsids.h"
#include "main_window_support.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_type.h"

namespace {

using mwtest::ProgramRun;
using mwtest::Trigger;

// The block tree bar, shown from the View menu when it is hidden.
CTreeDlgBar& ShownTreeBar(CMainFrame& frame) {
    auto* pBar = dynamic_cast<CTreeDlgBar*>(frame.GetBlockTreeBar());
    EXPECT_NE(pBar, nullptr);
    if (!pBar->isVisible()) {
        EXPECT_TRUE(Trigger(frame, kBarBlockTree));
    }
    EXPECT_TRUE(pBar->isVisible());
    return *pBar;
}

// The tree item of the block type, shown.
QTreeWidgetItem* FindBlockType(CTreeDlgBar& bar, const CLSID& clsid) {
    CBlockTreeWidget* pTree = bar.GetTree();
    pTree->expandAll();
    for (QTreeWidgetItemIterator it(pTree); *it != nullptr; ++it) {
        CBlockType* pType = bar.BlockTypeOf(*it);
        if (pType != nullptr && IsEqualGUID(pType->GetCLSID(), clsid)) {
            pTree->scrollToItem(*it);
            return *it;
        }
    }
    ADD_FAILURE() << "the block type is not in the tree";
    return nullptr;
}

// The same, made current.
QTreeWidgetItem* SelectBlockType(CTreeDlgBar& bar, const CLSID& clsid) {
    QTreeWidgetItem* pItem = FindBlockType(bar, clsid);
    if (pItem != nullptr)
        bar.GetTree()->setCurrentItem(pItem);
    return pItem;
}

bool BlockInfoShows() {
    const CBlockInfoDlg* pDialog = ztr::FindBlockInfo();
    return pDialog != nullptr && pDialog->isVisible();
}

bool InView(CZontaraDoc& document, const CObjectView& object) {
    const POINT scroll = document.GetPatchView()->GetScrollPosition();
    const SIZE client = document.GetView()->GetClientSize();
    const RECT rect = object.GetBoundingRect();
    return rect.left >= scroll.x && rect.top >= scroll.y && rect.right <= scroll.x + client.cx &&
           rect.bottom <= scroll.y + client.cy;
}

struct Insertion {
    const char* name;
    std::function<void(CTreeDlgBar&, QTreeWidgetItem*)> insert;
};

const Insertion kInsertions[] = {
    {"double-click",
     [](CTreeDlgBar& bar, QTreeWidgetItem* pItem) {
         // As the system delivers a double click: press, release, press, double click, release.
         QWidget* pViewport = bar.GetTree()->viewport();
         const QPoint at = bar.GetTree()->visualItemRect(pItem).center();
         QTest::mouseClick(pViewport, Qt::LeftButton, {}, at);
         QTest::mousePress(pViewport, Qt::LeftButton, {}, at);
         QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, pViewport->mapToGlobal(at),
                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(pViewport, &doubleClick);
         QTest::mouseRelease(pViewport, Qt::LeftButton, {}, at);
     }},
    {"Enter",
     [](CTreeDlgBar& bar, QTreeWidgetItem*) {
         bar.GetTree()->setFocus();
         QTest::keyClick(bar.GetTree(), Qt::Key_Return);
     }},
    {"Allocate",
     [](CTreeDlgBar& bar, QTreeWidgetItem* pItem) {
         std::unique_ptr<QMenu> menu(
             bar.BuildContextMenu(bar.GetTree()->visualItemRect(pItem).center()));
         for (QAction* pAction : menu->actions()) {
             if (pAction->data().toUInt() == CTreeDlgBar::kCmdAllocate) {
                 ASSERT_TRUE(pAction->isEnabled());
                 pAction->trigger();
                 return;
             }
         }
         ADD_FAILURE() << "no Allocate item";
     }},
};

TEST(MainWindowBlockTree, EveryInsertionMarksTheDocumentRecordsAddBlockAndShowsTheBlock) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CTreeDlgBar& bar = ShownTreeBar(frame);
    for (const Insertion& insertion : kInsertions) {
        SCOPED_TRACE(insertion.name);
        ASSERT_TRUE(Trigger(frame, kCmdFileNew));
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        CPatchView* pPatch = pDocument->GetPatchView();
        // A block far out scrolls the view away from where the tree's blocks go.
        ASSERT_NE(pDocument->GetView()->InsertBlockAt(CLSID_GenericPeriodicBang, POINT{3000, 3000}),
                  nullptr);
        pPatch->GetHistory().Clear();
        pDocument->SetModifiedFlag(FALSE);
        const size_t nBefore = pPatch->GetObjects().size();

        QTreeWidgetItem* pItem = SelectBlockType(bar, CLSID_GenericInputSwitch);
        ASSERT_NE(pItem, nullptr);
        insertion.insert(bar, pItem);
        mwtest::Pump();

        ASSERT_EQ(pPatch->GetObjects().size(), nBefore + 1);
        auto* pBlock = dynamic_cast<CBlockView*>(pPatch->GetObjects().back());
        ASSERT_NE(pBlock, nullptr);
        EXPECT_TRUE(pDocument->IsModified());
        ASSERT_TRUE(pPatch->GetHistory().CanUndo());
        EXPECT_EQ(pPatch->GetHistory().GetUndoName(), "Add Block");
        EXPECT_TRUE(InView(*pDocument, *pBlock));
        // Undo takes it out again.
        ASSERT_TRUE(Trigger(frame, kCmdEditUndo));
        EXPECT_EQ(pPatch->GetObjects().size(), nBefore);
        pDocument->SetModifiedFlag(FALSE);
    }
}

}  // namespace

int CountItems(const QTreeWidget& tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it)
        ++n;
    return n;
}

TEST(MainWindowBlockTree, ABlockDroppedIntoThePatchIsACopyAndStaysInTheTree) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CTreeDlgBar& bar = ShownTreeBar(frame);
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    QTreeWidgetItem* pItem = SelectBlockType(bar, CLSID_GenericInputSwitch);
    ASSERT_NE(pItem, nullptr);
    const std::string strPath = CTreeDlgBar::ItemPath(pItem);
    CBlockTreeWidget* pTree = bar.GetTree();
    const int nItems = CountItems(*pTree);

    // Shift proposes a move; the patch window takes a copy all the same, so the tree, which
    // takes out what was moved away, keeps its item.
    std::unique_ptr<QMimeData> data(bar.MakeDragData(pItem));
    CZontaraView* pView = pDocument->GetView();
    const QPoint at = pView->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(pView, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(pView, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(pView, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    mwtest::Pump();
    // A plain drag out of the tree proposes a copy in the first place.
    EXPECT_EQ(pTree->defaultDropAction(), Qt::CopyAction);

    EXPECT_EQ(pDocument->GetPatchView()->GetObjects().size(), 1u);
    EXPECT_NE(bar.FindItem(strPath), nullptr);
    EXPECT_EQ(CountItems(*pTree), nItems);
}

// A click on a block type shows it in the Block Info dialog once the button comes up; a press
// that becomes a drag brings up no dialog, while dragging nor after.
TEST(MainWindowBlockTree, BlockInfoComesUpForAClickedBlockNotForADraggedOne) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    run.frame().showMaximized();
    CTreeDlgBar& bar = ShownTreeBar(run.frame());
    CBlockTreeWidget* pTree = bar.GetTree();
    QTreeWidgetItem* pDragged = FindBlockType(bar, CLSID_GenericInputSwitch);
    QTreeWidgetItem* pClicked = FindBlockType(bar, CLSID_GenericPeriodicBang);
    ASSERT_NE(pDragged, nullptr);
    ASSERT_NE(pClicked, nullptr);
    ASSERT_FALSE(BlockInfoShows());
    QWidget* pViewport = pTree->viewport();

    pTree->scrollToItem(pDragged);
    mwtest::Pump();
    const QPoint from = pTree->visualItemRect(pDragged).center();
    ASSERT_TRUE(pTree->viewport()->rect().contains(from)) << from.y();
    QTest::mousePress(pViewport, Qt::LeftButton, {}, from);
    EXPECT_EQ(pTree->currentItem(), pDragged);
    EXPECT_FALSE(BlockInfoShows()) << "on the press";
    bool bDragged = false;
    bool bShownWhileDragging = false;
    // Runs in the drag's own event loop, and ends the drag.
    QTimer::singleShot(0, pTree, [&] {
        bDragged = pTree->findChild<QDrag*>() != nullptr;
        bShownWhileDragging = BlockInfoShows();
        QTest::keyClick(pViewport, Qt::Key_Escape);
    });
    const int nFar = 3 * QApplication::startDragDistance();
    for (int nStep = 1; nStep <= 3; ++nStep)
        QTest::mouseMove(pViewport, from + QPoint(nStep * nFar, 0));
    mwtest::Pump();
    EXPECT_TRUE(bDragged);
    EXPECT_FALSE(bShownWhileDragging);
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, from + QPoint(3 * nFar, 0));
    mwtest::Pump();
    EXPECT_FALSE(BlockInfoShows()) << "after the drag";

    pTree->scrollToItem(pClicked);
    mwtest::Pump();
    const QPoint at = pTree->visualItemRect(pClicked).center();
    ASSERT_TRUE(pTree->viewport()->rect().contains(at)) << at.y();
    QTest::mousePress(pViewport, Qt::LeftButton, {}, at);
    EXPECT_FALSE(BlockInfoShows()) << "before the release";
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, at);
    mwtest::Pump();
    EXPECT_TRUE(BlockInfoShows()) << "after the click";
}

// The edge between the block tree and the patches takes the pointer over as wide a strip as the
// usual style's does, and a drag on it widens the tree by what the pointer moved.
TEST(MainWindowBlockTree, TheTreesEdgeIsEasyToHitAndADragOnItWidensTheTree) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    CTreeDlgBar& bar = ShownTreeBar(frame);
    mwtest::Pump();
    const std::unique_ptr<QStyle> pUsual(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(pUsual, nullptr);
    const int nUsual = pUsual->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);

    // Where the pointer turns into the splitter's, walked across from inside the tree to inside
    // the patches' area.
    const int nY = bar.geometry().center().y();
    const int nFrom = bar.geometry().right() - nUsual;
    const int nTo = frame.centralWidget()->geometry().left() + nUsual;
    int nFirst = -1;
    int nLast = -1;
    for (int nX = nFrom; nX <= nTo; ++nX) {
        QTest::mouseMove(&frame, QPoint(nX, nY));
        if (frame.cursor().shape() != Qt::SplitHCursor)
            continue;
        EXPECT_TRUE(nLast < 0 || nLast == nX - 1) << "a gap in the edge at " << nX;
        if (nFirst < 0)
            nFirst = nX;
        nLast = nX;
    }
    ASSERT_GE(nFirst, 0) << "no edge between " << nFrom << " and " << nTo;
    EXPECT_GE(nLast - nFirst + 1, nUsual) << "the usual edge is " << nUsual << " wide";

    const int nBarWidth = bar.width();
    const int nTreeWidth = bar.GetTree()->width();
    const QPoint grip((nFirst + nLast) / 2, nY);
    constexpr int kPulled = 90;
    QTest::mouseMove(&frame, grip);
    mwtest::Pump();
    QTest::mousePress(&frame, Qt::LeftButton, {}, grip);
    // The main window moves its splitter once the events waiting are done, as between a
    // user's pointer moves.
    for (int nStep = 1; nStep <= 3; ++nStep) {
        QTest::mouseMove(&frame, grip + QPoint(nStep * kPulled / 3, 0));
        mwtest::Pump();
    }
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, grip + QPoint(kPulled, 0));
    mwtest::Pump();
    EXPECT_EQ(bar.width(), nBarWidth + kPulled);
    EXPECT_EQ(bar.GetTree()->width(), nTreeWidth + kPulled);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
    EXPECT_TRUE(
        frame.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/block_tree_dragged_wider.png")));
}
