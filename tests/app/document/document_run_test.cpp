// Locking, starting, stopping and unlocking a patch through its document: the run-control thread
// carries each step out and the outcome comes back as a message to the patch window, handled on
// the GUI thread while the test pumps its events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "document_fixture.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/param_value.h"

namespace doctest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DocumentRunTest : public DocumentTest {
protected:
    DocumentRunTest() : m_startFolder(fs::current_path()) {}
    ~DocumentRunTest() override { fs::current_path(m_startFolder); }

    // A document of a patch with one counting (active) block, in a folder of its own.
    CZontaraDoc* OpenCounterPatch(const std::string& strName = "run.ztr") {
        fs::create_directories(TempPath("patches"));
        const std::string strPath =
            SavePatch((fs::path("patches") / strName).string(), {CLSID_SampleCounter});
        CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
        EXPECT_NE(pDocument, nullptr) << TakeMessages();
        return pDocument;
    }

    // The enabled and checked states of the run commands and Save, in that order.
    static std::string RunStates(const CZontaraDoc& document) {
        std::string text;
        for (UINT nCommand : {kCmdUnlock, kCmdLockAndStart, kCmdStart, kCmdStop, kCmdFileSave}) {
            CZontaraDoc::CCommandState state;
            EXPECT_TRUE(document.GetCommandState(nCommand, state));
            text += state.bEnabled ? (state.bChecked ? "X" : "E") : (state.bChecked ? "x" : "-");
        }
        return text;
    }

    fs::path m_startFolder;
};

TEST_F(DocumentRunTest, LockAndStartThenUnlockGoesThroughEveryStep) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    const fs::path patchFolder = fs::path(pDocument->GetPathName()).parent_path();
    const fs::path startFolder = fs::current_path();
    // A toggle while the release runs is ignored.
    int ignoredToggles = 0;
    host.onOutcome = [&](CZontaraDoc& document, UINT nNotice) {
        if (nNotice == WM_PATCH_STOPPED && document.IsChangeInProgress()) {
            document.ToggleLock();
            ++ignoredToggles;
        }
    };

    pDocument->OnLockAndStart();
    EXPECT_TRUE(pDocument->HasRunThread());
    EXPECT_TRUE(pDocument->IsChangeInProgress());
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    EXPECT_THAT(Notices(), ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED));
    EXPECT_EQ(pDocument->GetTitle(), "run.ztr - <LOCKED>");
    EXPECT_EQ(host.lockedDocument, pDocument);
    EXPECT_TRUE(pDocument->IsPatchLocked());
    EXPECT_TRUE(pDocument->IsModified());  // a locked patch counts as modified
    EXPECT_FALSE(pDocument->IsStartPending());
    EXPECT_EQ(fs::current_path(), patchFolder);

    pDocument->ToggleLock();
    EXPECT_TRUE(pDocument->IsReleasePending());
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    EXPECT_THAT(Notices(), ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                       WM_PATCH_RELEASED));
    for (const auto& [nNotice, hr] : host.outcomes)
        EXPECT_EQ(hr, S_OK) << nNotice;
    EXPECT_EQ(ignoredToggles, 1);
    EXPECT_EQ(pDocument->GetTitle(), "run.ztr");
    EXPECT_EQ(host.lockedDocument, nullptr);
    EXPECT_FALSE(pDocument->IsPatchLocked());
    EXPECT_FALSE(pDocument->IsModified());
    EXPECT_FALSE(pDocument->HasRunThread());
    EXPECT_FALSE(pDocument->IsChangeInProgress());
    EXPECT_FALSE(pDocument->IsReleasePending());
    EXPECT_EQ(fs::current_path(), startFolder);
    EXPECT_EQ(host.mainFrameCloses, 0);
}

TEST_F(DocumentRunTest, CommandStatesFollowTheRunState) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    CZontaraDoc* pOther = host.documents.OnFileNew();
    // Lock (checked when locked), Lock & Start, Start, Stop, Save.
    EXPECT_EQ(RunStates(*pDocument), "EE--E");

    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITIALIZED)) << TakeMessages();
    EXPECT_EQ(RunStates(*pDocument), "X-E--");
    // Only one patch is locked at a time.
    EXPECT_EQ(RunStates(*pOther), "----E");

    pDocument->StartPatch();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    EXPECT_EQ(RunStates(*pDocument), "X--E-");

    pDocument->StopPatch();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STOPPED)) << TakeMessages();
    EXPECT_EQ(RunStates(*pDocument), "X-E--");
    EXPECT_TRUE(pDocument->IsPatchLocked());

    // Not running: the unlock releases at once.
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    EXPECT_THAT(Notices(), ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                       WM_PATCH_RELEASED));
    EXPECT_EQ(RunStates(*pDocument), "EE--E");
    EXPECT_EQ(RunStates(*pOther), "EE--E");
}

// What the patch was before the lock comes back at the release; a change reported while it was
// locked counts only when the patch's file would hold other bytes (a block telling of new private
// data that is the same as before changes nothing).
TEST_F(DocumentRunTest, ModifiedFlagComesBackAtTheRelease) {
    host.settings.m_bAutoSave = FALSE;
    enum class EWhileLocked { Nothing, ChangeReported, StepChanged };
    struct Case {
        bool modifiedBefore;
        EWhileLocked whileLocked;
        const char* lockedTitle;
        const char* titleAfter;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {false, EWhileLocked::Nothing, "run.ztr - <LOCKED>", "run.ztr", false},
        {true, EWhileLocked::Nothing, "run.ztr * - <LOCKED>", "run.ztr *", true},
        {false, EWhileLocked::ChangeReported, "run.ztr * - <LOCKED>", "run.ztr", false},
        {false, EWhileLocked::StepChanged, "run.ztr * - <LOCKED>", "run.ztr *", true},
    };
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pCounter = nullptr;
    for (CObjectView* pObject : pDocument->GetPatchView()->GetObjects()) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject))
            pCounter = pBlock;
    }
    ASSERT_NE(pCounter, nullptr);
    int nStep = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lockedTitle + std::to_string(static_cast<int>(c.whileLocked)));
        if (pDocument->IsModified())
            pDocument->ClearModified();
        if (c.modifiedBefore)
            pDocument->MarkModified();
        const size_t nFrom = host.outcomes.size();
        pDocument->ToggleLock();
        ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITIALIZED, nFrom)) << TakeMessages();
        if (c.whileLocked == EWhileLocked::ChangeReported) {
            pDocument->OnPrivateDataChanged();
        } else if (c.whileLocked == EWhileLocked::StepChanged) {
            pCounter->SetParam(kCounterStep, CParamValue(++nStep));
            pDocument->MarkModified();
        }
        EXPECT_EQ(pDocument->GetTitle(), c.lockedTitle);
        pDocument->ToggleLock();
        ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED, nFrom)) << TakeMessages();
        EXPECT_EQ(pDocument->GetTitle(), c.titleAfter);
        EXPECT_EQ(pDocument->IsModified() != FALSE, c.modifiedAfter);
    }
}

TEST_F(DocumentRunTest, AutoSaveWritesTheModifiedPatchBeforeTheLock) {
    host.settings.m_bAutoSave = TRUE;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    Insert(*pDocument->GetPatchView(), CLSID_SampleCounter, POINT{300, 60});
    pDocument->MarkModified();

    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITIALIZED)) << TakeMessages();
    EXPECT_EQ(pDocument->GetTitle(), "run.ztr - <LOCKED>");
    {
        std::string strError;
        auto pSaved = ztr::LoadPatchFile(pDocument->GetPathName(), &strError);
        ASSERT_NE(pSaved, nullptr) << strError;
        EXPECT_EQ(pSaved->GetObjects().size(), 2u);
    }
    Unlock(*pDocument);
    EXPECT_FALSE(pDocument->IsModified());
    EXPECT_EQ(pDocument->GetTitle(), "run.ztr");
}

TEST_F(DocumentRunTest, FailedLockLeavesThePatchUnlockedAndANewLockStartsANewThread) {
    host.settings.m_bAutoSave = FALSE;
    // A block whose required input is not connected cannot be locked.
    fs::create_directories(TempPath("patches"));
    const std::string strPath = SavePatch("patches/fails.ztr", {CLSID_SampleGain});
    CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pDocument, nullptr);
    const fs::path startFolder = fs::current_path();
    TakeMessages();

    for (int nAttempt = 1; nAttempt <= 2; ++nAttempt) {
        SCOPED_TRACE(nAttempt);
        const size_t nFrom = host.outcomes.size();
        pDocument->OnLockAndStart();
        EXPECT_TRUE(pDocument->HasRunThread());
        ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITFAILED, nFrom));
        EXPECT_EQ(host.outcomes.back(), std::make_pair(WM_PATCH_INITFAILED, E_FAIL));
        EXPECT_EQ(host.outcomes.size(), nFrom + 1);
        EXPECT_FALSE(pDocument->HasRunThread());
        EXPECT_FALSE(pDocument->IsChangeInProgress());
        EXPECT_FALSE(pDocument->IsStartPending());
        EXPECT_FALSE(pDocument->IsPatchLocked());
        EXPECT_EQ(host.lockedDocument, nullptr);
        EXPECT_EQ(pDocument->GetTitle(), "fails.ztr");
        EXPECT_FALSE(pDocument->IsModified());
        EXPECT_EQ(fs::current_path(), startFolder);
        const std::string strMessages = TakeMessages();
        EXPECT_THAT(strMessages, HasSubstr("is not connected"));
        EXPECT_THAT(strMessages, HasSubstr("Patch initialization FAILED!"));
    }
}

TEST_F(DocumentRunTest, AutoQuitClearsEveryModifiedFlagAndClosesTheProgramAfterTheRelease) {
    host.settings.m_bAutoSave = FALSE;
    host.autoQuit = true;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    CZontaraDoc* pOther = host.documents.OnFileNew();
    pOther->MarkModified();

    pDocument->OnLockAndStart();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    EXPECT_EQ(host.mainFrameCloses, 0);
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    EXPECT_EQ(host.clearAllModified, 1);
    EXPECT_EQ(host.mainFrameCloses, 1);
    EXPECT_FALSE(pOther->IsModified());
    EXPECT_FALSE(pDocument->IsModified());
}

TEST_F(DocumentRunTest, ABlockAsksFromItsOwnThreadToStopAndToUnlockAndQuit) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    CPatchView* pPatchView = pDocument->GetPatchView();
    pDocument->OnLockAndStart();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();

    BOOL bPosted = FALSE;
    std::thread([&] { bPosted = CDocumentManager::RequestStopPatch(pPatchView); }).join();
    EXPECT_TRUE(bPosted);
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STOPPED)) << TakeMessages();
    EXPECT_TRUE(pDocument->IsPatchLocked());

    pDocument->StartPatch();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED, 3)) << TakeMessages();
    // The manager stores the quit request, then asks for the unlock; hidden, nobody could have
    // made the edits it drops.
    host.hidden = true;
    host.quitRequested = true;
    host.quitFlags = 2;  // discard changes
    std::thread([&] { bPosted = CDocumentManager::RequestToggleLock(pPatchView); }).join();
    EXPECT_TRUE(bPosted);
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    EXPECT_THAT(Notices(), ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                       WM_PATCH_STARTED, WM_PATCH_STOPPED, WM_PATCH_RELEASED));
    EXPECT_FALSE(host.quitRequested);
    EXPECT_EQ(host.clearAllModified, 1);
    EXPECT_EQ(host.mainFrameCloses, 1);
    EXPECT_TRUE(host.quitWindows.empty());
    // Without a window there is nobody to tell.
    EXPECT_FALSE(CDocumentManager::RequestToggleLock(nullptr));
}

TEST_F(DocumentRunTest, ARunWithProfilingReportsItsFiguresAfterTheRelease) {
    host.settings.m_bAutoSave = FALSE;
    host.settings.m_bEnableProfiling = TRUE;
    host.exportSucceeds = false;
    CZontaraDoc* pDocument = OpenCounterPatch();
    ASSERT_NE(pDocument, nullptr);
    CZontaraDoc::CCommandState state;
    ASSERT_TRUE(pDocument->GetCommandState(kCmdShowProfilingInfo, state));
    EXPECT_FALSE(state.bEnabled);

    pDocument->OnLockAndStart();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    ASSERT_TRUE(pDocument->GetCommandState(kCmdShowProfilingInfo, state));
    EXPECT_FALSE(state.bEnabled);  // not while locked
    TakeMessages();
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    EXPECT_EQ(host.profilingExports, 1);
    EXPECT_EQ(host.profilingSummaries, 1);
    EXPECT_THAT(TakeMessages(), HasSubstr("Can't export profiling info to file."));
    ASSERT_TRUE(pDocument->GetCommandState(kCmdExportProfilingInfo, state));
    EXPECT_TRUE(state.bEnabled);
    // A program that cannot make the report does not offer it.
    host.hasProfilingReport = false;
    for (UINT nCommand : {kCmdShowProfilingInfo, kCmdExportProfilingInfo}) {
        ASSERT_TRUE(pDocument->GetCommandState(nCommand, state));
        EXPECT_FALSE(state.bEnabled) << nCommand;
    }
    host.hasProfilingReport = true;

    // Without the automatic reports nothing is shown after the next run.
    host.settings.m_bAutoProfilingLog = FALSE;
    host.settings.m_bAutoProfilingSummary = FALSE;
    const size_t nFrom = host.outcomes.size();
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITIALIZED, nFrom)) << TakeMessages();
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED, nFrom)) << TakeMessages();
    EXPECT_EQ(host.profilingExports, 1);
    EXPECT_EQ(host.profilingSummaries, 1);
}

TEST_F(DocumentRunTest, QuitRequestFlagsChooseWhatTheReleaseDoes) {
    // Discarding (2) drops the edits unasked only in a hidden run: with a window the close asks.
    struct Case {
        DWORD flags;
        bool hidden;
        bool saved;      // the modified document was written
        int clearedAll;  // ClearAllModifiedFlags calls
        int mainFrameCloses;
        std::vector<UINT> quitWindows;
    };
    const Case cases[] = {
        {0, true, false, 0, 1, {}},
        {2, true, false, 1, 1, {}},
        {2, false, false, 0, 1, {}},
        {1 | 16, false, true, 0, 0, {1}},
        {2 | 8, true, false, 1, 0, {2}},
        {2 | 8, false, false, 0, 0, {2}},
        {4 | 8 | 16 | 32, false, false, 0, 0, {0 | 4}},
        {16 | 32, false, false, 0, 0, {1 | 4}},
    };
    const std::string strPath = SavePatch("quit.ztr", {CLSID_SampleCounter});
    CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pDocument, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + (c.hidden ? " hidden" : ""));
        host.hidden = c.hidden;
        host.clearAllModified = 0;
        host.mainFrameCloses = 0;
        host.quitWindows.clear();
        pDocument->MarkModified();
        host.quitRequested = true;
        host.quitFlags = c.flags;
        pDocument->OnPatchReleased(0, 0);
        EXPECT_FALSE(host.quitRequested);
        EXPECT_EQ(pDocument->IsModified() == FALSE, c.saved || c.clearedAll > 0);
        EXPECT_EQ(host.clearAllModified, c.clearedAll);
        EXPECT_EQ(host.mainFrameCloses, c.mainFrameCloses);
        EXPECT_EQ(host.quitWindows, c.quitWindows);
    }
}

}  // namespace
}  // namespace doctest
