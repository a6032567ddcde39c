// Closing patch windows: the question to save, and the locked patch that is unlocked first and
// closed once its release has come back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "document_fixture.h"
#include "sample_ids.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace doctest {
namespace {

using ::testing::ElementsAre;

using DocumentCloseTest = DocumentTest;

TEST_F(DocumentCloseTest, ClosingTheWindowOfALockedPatchAsksOnceAndClosesAfterTheRelease) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pDocument =
        host.documents.OpenDocumentFile(SavePatch("locked.ztr", {CLSID_SampleCounter}));
    ASSERT_NE(pDocument, nullptr);
    pDocument->OnLockAndStart();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();

    // No: the window stays open and the patch locked.
    host.answers = {EDocumentAnswer::No};
    EXPECT_FALSE(pDocument->GetFrame()->close());
    EXPECT_THAT(host.questions,
                ElementsAre("The patch locked.ztr is currently locked.\nUnlock and close it?"));
    EXPECT_EQ(host.shared.pClosingWhileLocked, pDocument);
    EXPECT_TRUE(pDocument->IsPatchLocked());
    EXPECT_FALSE(host.closeAfterUnlock);

    // Yes: the close waits for the unlock, then happens without another question.
    host.answers = {EDocumentAnswer::Yes};
    EXPECT_FALSE(pDocument->GetFrame()->close());
    EXPECT_TRUE(host.closeAfterUnlock);
    EXPECT_TRUE(pDocument->IsReleasePending());
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    ASSERT_TRUE(PumpUntil([&] { return host.documents.GetDocuments().empty(); }));
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_FALSE(host.closeAfterUnlock);
    EXPECT_EQ(host.shared.pClosingWhileLocked, nullptr);
    EXPECT_EQ(host.lockedDocument, nullptr);
    EXPECT_EQ(host.mainFrameCloses, 0);
    EXPECT_EQ(host.activeView, nullptr);
}

TEST_F(DocumentCloseTest, AHiddenProgramUnlocksWithoutAskingAndAProgramCloseContinues) {
    host.settings.m_bAutoSave = FALSE;
    host.hidden = true;
    CZontaraDoc* pDocument =
        host.documents.OpenDocumentFile(SavePatch("locked.ztr", {CLSID_SampleCounter}));
    ASSERT_NE(pDocument, nullptr);
    pDocument->ToggleLock();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_INITIALIZED)) << TakeMessages();

    // The program's close asks every document: the locked one refuses and unlocks first.
    EXPECT_FALSE(host.documents.SaveAllModified());
    EXPECT_TRUE(host.questions.empty());
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_RELEASED)) << TakeMessages();
    // No patch window was being closed: the program's close is repeated.
    EXPECT_EQ(host.mainFrameCloses, 1);
    EXPECT_FALSE(host.closeAfterUnlock);
    EXPECT_EQ(host.documents.GetDocuments().size(), 1u);
    EXPECT_TRUE(host.documents.SaveAllModified());
}

TEST_F(DocumentCloseTest, ClosingWithoutAnUnlockStopsAndReleasesThePatchFirst) {
    host.settings.m_bAutoSave = FALSE;
    for (bool bStarted : {false, true}) {
        SCOPED_TRACE(bStarted);
        CZontaraDoc* pDocument =
            host.documents.OpenDocumentFile(SavePatch("running.ztr", {CLSID_SampleCounter}));
        ASSERT_NE(pDocument, nullptr);
        const size_t nFrom = host.outcomes.size();
        if (bStarted)
            pDocument->OnLockAndStart();
        else
            pDocument->ToggleLock();
        ASSERT_TRUE(PumpUntilOutcome(bStarted ? WM_PATCH_STARTED : WM_PATCH_INITIALIZED, nFrom))
            << TakeMessages();
        TakeMessages();
        host.documents.CloseAllDocuments();
        EXPECT_TRUE(host.documents.GetDocuments().empty());
        EXPECT_EQ(host.lockedDocument, nullptr);
        EXPECT_THAT(TakeMessages(), ::testing::HasSubstr("Patch released."));
        EXPECT_EQ(InUse(), 0);
    }
}

TEST_F(DocumentCloseTest, TheQuestionToSaveDependsOnTheContentsAndTheAnswer) {
    struct Case {
        bool withBlock;
        bool modified;
        EDocumentAnswer answer;
        bool asked;
        bool closed;
        int savePrompts;
    };
    const Case cases[] = {
        // An empty patch, even modified, closes without a question.
        {false, true, EDocumentAnswer::Cancel, false, true, 0},
        {true, false, EDocumentAnswer::Cancel, false, true, 0},
        {true, true, EDocumentAnswer::Cancel, true, false, 0},
        {true, true, EDocumentAnswer::No, true, true, 0},
        // Yes on a document never saved asks for a name; cancelling that keeps it open.
        {true, true, EDocumentAnswer::Yes, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.withBlock << c.modified << int(c.answer));
        host.questions.clear();
        host.savePrompts = 0;
        CZontaraDoc* pDocument = host.documents.OnFileNew();
        if (c.withBlock)
            Insert(*pDocument->GetPatchView(), CLSID_SampleCounter, POINT{60, 60});
        if (c.modified)
            pDocument->MarkModified();
        host.answers = {c.answer};
        EXPECT_EQ(pDocument->GetFrame()->close(), c.closed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(host.questions[0], "Save changes to " + std::string("ZtrDoc") +
                                             std::to_string(&c - cases + 1) + "?");
        }
        EXPECT_EQ(host.documents.IsOpen(pDocument), !c.closed);
        EXPECT_EQ(host.savePrompts, c.savePrompts);
        if (!c.closed)
            host.documents.CloseDocument(pDocument);
    }
}

}  // namespace
}  // namespace doctest
