// Running a patch from the menus, the System tool bar and the tray menu: Lock and Start, Stop,
// Start, Unlock, with the commands offered in each state of the run; a patch that quits the
// program asks first about the unsaved ones.
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <string>

#include "generic_clsids.h"
#include "main_window_support.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace {

using mwtest::FindAction;
using mwtest::FindTrayItem;
using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;

bool Enabled(CMainFrame& frame, UINT nCommand) {
    QAction* pAction = FindAction(frame, nCommand);
    EXPECT_NE(pAction, nullptr) << nCommand;
    return pAction != nullptr && pAction->isEnabled();
}

// What each run state offers: Lock and Start, Locked Mode (and its check), Start, Stop, Save,
// Save All, Reload Libraries.
struct Offer {
    bool bLockAndStart, bLockedMode, bLockedChecked, bStart, bStop, bSave, bSaveAll, bReload;
};

void ExpectOffer(CMainFrame& frame, const Offer& offer, const char* pszState) {
    SCOPED_TRACE(pszState);
    EXPECT_EQ(Enabled(frame, kCmdLockAndStart), offer.bLockAndStart);
    EXPECT_EQ(Enabled(frame, kCmdUnlock), offer.bLockedMode);
    EXPECT_EQ(FindAction(frame, kCmdUnlock)->isChecked(), offer.bLockedChecked);
    EXPECT_EQ(Enabled(frame, kCmdStart), offer.bStart);
    EXPECT_EQ(Enabled(frame, kCmdStop), offer.bStop);
    EXPECT_EQ(Enabled(frame, kCmdFileSave), offer.bSave);
    EXPECT_EQ(Enabled(frame, kCmdFileSaveAll), offer.bSaveAll);
    EXPECT_EQ(Enabled(frame, kCmdReloadLibraries), offer.bReload);
}

TEST(MainWindowRun, LockAndStartStopStartAndUnlockWithTheirOffers) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    ExpectOffer(frame, {true, true, false, false, false, true, true, false}, "unlocked");

    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] { return Enabled(frame, kCmdStop); }));
    ExpectOffer(frame, {false, true, true, false, true, false, false, false}, "running");
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zontara - [hello_counter.ztr - <LOCKED>]");

    ASSERT_TRUE(Trigger(frame, kCmdStop));
    ASSERT_TRUE(PumpUntil([&] { return Enabled(frame, kCmdStart); }));
    ExpectOffer(frame, {false, true, true, true, false, false, false, false}, "locked, stopped");

    ASSERT_TRUE(Trigger(frame, kCmdStart));
    ASSERT_TRUE(PumpUntil([&] { return Enabled(frame, kCmdStop); }));
    // Let the counter tick: its display shows the count while the patch runs.
    mwtest::PumpFor(1500);
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    ExpectOffer(frame, {true, true, false, false, false, true, true, false}, "unlocked again");
    // Running changed nothing the user made.
    EXPECT_FALSE(pDocument->IsModified());
    EXPECT_EQ(pDocument->GetTitle(), "hello_counter.ztr");
}

TEST(MainWindowRun, TheTrayMenuRunsThePatchAndExits) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    QMenu* pTray = frame.GetTrayMenu();
    ASSERT_NE(pTray, nullptr);
    EXPECT_EQ(pTray->defaultAction(), FindTrayItem(frame, kCmdStop));

    FindTrayItem(frame, kCmdLockAndStart)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return FindTrayItem(frame, kCmdStop)->isEnabled(); }));
    EXPECT_FALSE(FindTrayItem(frame, kCmdLockAndStart)->isEnabled());
    EXPECT_FALSE(FindTrayItem(frame, kCmdStart)->isEnabled());
    FindTrayItem(frame, kCmdStop)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return FindTrayItem(frame, kCmdStart)->isEnabled(); }));
    FindTrayItem(frame, kCmdUnlock)->trigger();
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    EXPECT_TRUE(FindTrayItem(frame, kCmdLockAndStart)->isEnabled());

    frame.show();
    FindTrayItem(frame, kCmdAppExit)->trigger();
    EXPECT_TRUE(PumpUntil([&frame] { return !frame.isVisible(); }));
}

// hello.ztr quits the program by itself a few seconds after it starts: in a session with a window
// the quit asks about the user's unsaved patches, and Cancel keeps them open. So it does when its
// Quit block is set never to save, as the examples that quit unattended are: edits are dropped
// unasked only in a hidden run.
class MainWindowQuit : public ::testing::TestWithParam<int> {};

TEST_P(MainWindowQuit, APatchQuittingByItselfAsksAboutTheOtherPatchesUnsavedChanges) {
    ProgramRun run({mwtest::Example("hello.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pHello = run.ActiveDocument();
    ASSERT_NE(pHello, nullptr);
    CBlockView* pQuit = nullptr;
    for (CObjectView* pObject : pHello->GetPatchView()->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr &&
            pBlock->GetBlockInstance()->GetBlockType()->GetCLSID() == CLSID_GenericQuit)
            pQuit = pBlock;
    }
    ASSERT_NE(pQuit, nullptr);
    pQuit->SetParam(0, CParamValue(GetParam()));
    pHello->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Trigger(frame, kCmdFileNew));
    CZontaraDoc* pMine = run.ActiveDocument();
    ASSERT_NE(pMine, pHello);
    // The user's work: a block put into the new patch.
    ASSERT_NE(pMine->GetView()->InsertBlockAt(CLSID_GenericPeriodicBang, POINT{100, 100}), nullptr);
    ASSERT_TRUE(pMine->IsModified());
    run.app().GetDocumentManager().ActivateDocument(pHello);

    std::string strAsked;
    mwtest::AnswerMessageBox(QMessageBox::Cancel, &strAsked);
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] { return !strAsked.empty() || !frame.isVisible(); }));
    EXPECT_NE(strAsked.find(pMine->GetTitle().substr(0, 7)), std::string::npos) << strAsked;
    ASSERT_TRUE(frame.isVisible());
    ASSERT_TRUE(run.app().GetDocumentManager().IsOpen(pMine));
    EXPECT_TRUE(pMine->IsModified());
    // The work is the user's to keep: the test leaves it unsaved.
    pMine->SetModifiedFlag(FALSE);
}

// The Quit block's SaveMode: AskSave, NeverSave.
INSTANTIATE_TEST_SUITE_P(SaveModes, MainWindowQuit, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "AskSave" : "NeverSave";
                         });

}  // namespace
