// Titles of new documents and the modified and locked marks.
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"

namespace doctest {
namespace {

using DocumentTitleTest = DocumentTest;

TEST_F(DocumentTitleTest, NewDocumentsAreNumberedFromOne) {
    CZontaraDoc* pFirst = host.documents.OnFileNew();
    CZontaraDoc* pSecond = host.documents.OnFileNew();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pFirst->GetTitle(), "ZtrDoc1");
    EXPECT_EQ(pSecond->GetTitle(), "ZtrDoc2");
    EXPECT_FALSE(pFirst->IsModified());
    EXPECT_NE(pFirst->GetPatchView(), nullptr);
    // The window's caption follows the title, and the newest document is the active one.
    EXPECT_EQ(pSecond->GetFrame()->windowTitle().toStdString(), "ZtrDoc2");
    EXPECT_EQ(host.documents.GetActiveDocument(), pSecond);
    // Closing a document does not reuse its number.
    host.documents.CloseDocument(pSecond);
    EXPECT_EQ(host.documents.GetActiveDocument(), pFirst);
    EXPECT_EQ(host.documents.OnFileNew()->GetTitle(), "ZtrDoc3");
}

TEST_F(DocumentTitleTest, ModifiedMarkGoesBeforeTheLockedMark) {
    struct Case {
        const char* title;
        const char* marked;
        const char* cleared;
    };
    const Case cases[] = {
        {"patch.ztr", "patch.ztr *", "patch.ztr"},
        {"patch.ztr - <LOCKED>", "patch.ztr * - <LOCKED>", "patch.ztr"},
        {"patch.ztr *", "patch.ztr *", "patch.ztr"},
        {"patch.ztr * - <LOCKED>", "patch.ztr * - <LOCKED>", "patch.ztr"},
    };
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        pDocument->SetTitle(c.title);
        pDocument->SetModifiedFlag(FALSE);
        pDocument->MarkModified();
        EXPECT_EQ(pDocument->GetTitle(), c.marked);
        EXPECT_TRUE(pDocument->IsModified());
        pDocument->ClearModified();
        EXPECT_EQ(pDocument->GetTitle(), c.cleared);
        EXPECT_FALSE(pDocument->IsModified());
    }
}

TEST_F(DocumentTitleTest, CommandStatesOfAnUnlockedDocument) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    struct Case {
        UINT command;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {kCmdUnlock, true, false},        {kCmdLockAndStart, true, false},
        {kCmdStart, false, false},        {kCmdStop, false, false},
        {kCmdFileSave, true, false},      {kCmdFileSaveAs, true, false},
        {kCmdEditSelectAll, true, false}, {kCmdShowProfilingInfo, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CZontaraDoc::CCommandState state;
        ASSERT_TRUE(pDocument->GetCommandState(c.command, state));
        EXPECT_EQ(state.bEnabled, c.enabled);
        EXPECT_EQ(state.bChecked, c.checked);
    }
    CZontaraDoc::CCommandState state;
    EXPECT_FALSE(pDocument->GetCommandState(kCmdAppExit, state));
}

}  // namespace
}  // namespace doctest
