// Keys of the Edit menu pressed over a patch window as a user presses them.
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "main_window_support.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::FindAction;
using mwtest::ProgramRun;
using mwtest::PumpUntil;

TEST(MainWindowKeys, CtrlDSelectsTheBlocksThatDependOnTheSelectedOne) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CZontaraView& view = *pDocument->GetView();
    CPatchView& patch = *view.GetPatchView();
    // The block that feeds the others: the one whose output is linked.
    CBlockView* pSource = nullptr;
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pSource == nullptr && pBlock != nullptr && !pBlock->GetOutputLinks().empty())
            pSource = pBlock;
    }
    ASSERT_NE(pSource, nullptr);
    QAction* pAction = FindAction(frame, kCmdSelectDependingBlocks);
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    view.setFocus();
    patch.ClearSelection();
    patch.SelectObject(pSource, TRUE, TRUE);
    frame.UpdateCommandStates();
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(PumpUntil([&] { return patch.GetSelection().size() > 1; }));
    EXPECT_TRUE(pSource->IsSelected());
}

}  // namespace
