// The editing history: every kind of edit undone and redone to the same file bytes, the 50
// levels, and the saved mark that makes the document clean again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"

namespace editortest {
namespace {

using EditorHistoryTest = EditorTest;

bool IsDirty(CZontaraDoc* pDocument) {
    return pDocument->GetTitle().find(" *") != std::string::npos;
}

TEST_F(EditorHistoryTest, EveryEditUndoesAndRedoesToTheSameFileBytes) {
    NewDocument();
    CBlockView* pA = DropBlock(CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = DropBlock(CLSID_SampleGain, POINT{300, 220});
    CBlockView* pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{600, 300});
    const int nOut = pA->GetInfo().iNumInputs;
    CObjectView* pEdit = nullptr;

    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Edit> edits = {
        {"Add Block",
         [&] {
             DropBlock(CLSID_SampleCounter, POINT{500, 100});
         }},
        {"Add Link",
         [&] {
             Press(PinCentre(pA, nOut));
             Release(PinCentre(pA, nOut));
             Click(POINT{200, 300});
             Click(PinCentre(pB, 0));
         }},
        {"Move", [&] { Drag(BodyCentre(pB), Offset(BodyCentre(pB), 60, 30)); }},
        {"Modify Link",
         [&] {
             CBlockLinkView* pLink = ObjectsOf<CBlockLinkView>()[0];
             Click(pLink->GetAnchors()[1]);
             Drag(pLink->GetAnchors()[1], Offset(pLink->GetAnchors()[1], 30, 30));
         }},
        {"Add Object",
         [&] {
             Command(kCmdToolTextLabel);
             Drag(POINT{400, 400}, POINT{560, 460});
         }},
        {"Resize Object",
         [&] {
             CLabelView* pLabel = ObjectsOf<CLabelView>()[0];
             Click(Offset(AnchorPoint(pLabel, 0), 20, 20));
             Drag(AnchorPoint(pLabel, 4), Offset(AnchorPoint(pLabel, 4), 24, 12));
         }},
        {"Copy",
         [&] {
             Click(BodyCentre(pA));
             Command(kCmdEditCopy);
             Command(kCmdEditPaste);
         }},
        {"Delete",
         [&] {
             Click(BodyCentre(pB));
             Key(Qt::Key_Delete);
         }},
        {"Add Object",
         [&] {
             pEdit = PlaceControl(kCmdToolEdit, POINT{560, 420}, POINT{660, 450});
         }},
        {"Add Link", [&] { DrawLink(PinCentre(pEdit, 0), ParamPin(pBang, 0)); }},
        {"Delete",
         [&] {
             Click(Offset(AnchorPoint(pEdit, 0), 8, 8));
             Key(Qt::Key_Delete);
         }},
        {"Delete",
         [&] {
             Command(kCmdEditSelectAll);
             Key(Qt::Key_Delete);
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const std::vector<BYTE> before = Bytes();
        edit.run();
        const std::vector<BYTE> after = Bytes();
        ASSERT_NE(after, before);
        ASSERT_EQ(MenuText(kCmdEditUndo), std::string("&Undo ") + edit.name + "\tCtrl+Z");
        ASSERT_TRUE(Command(kCmdEditUndo));
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(MenuText(kCmdEditRedo), std::string("&Redo ") + edit.name + "\tCtrl+Y");
        ASSERT_TRUE(Command(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        Click(POINT{780, 580});
    }
    // All the way back to the empty patch and forward again.
    while (Enabled(kCmdEditUndo))
        Command(kCmdEditUndo);
    EXPECT_TRUE(Patch().GetObjects().empty());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo\tCtrl+Z");
    while (Enabled(kCmdEditRedo))
        Command(kCmdEditRedo);
    EXPECT_TRUE(Patch().GetObjects().empty());
    EXPECT_FALSE(Enabled(kCmdEditRedo));
}

TEST_F(EditorHistoryTest, FiftyLevelsAreKept) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    Click(BodyCentre(pBlock));
    for (int i = 0; i < 51; ++i)
        Key(i % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
    int nUndone = 0;
    while (Enabled(kCmdEditUndo)) {
        Command(kCmdEditUndo);
        ++nUndone;
    }
    EXPECT_EQ(nUndone, 50);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo\tCtrl+Z");
    EXPECT_EQ(Patch().GetObjects().size(), 1u) << "the insert fell off the end";
}

TEST_F(EditorHistoryTest, UndoingBackToTheSavedStateMakesTheDocumentClean) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{200, 200});
    EXPECT_TRUE(IsDirty(document));
    // Back to the opened (empty) patch.
    Command(kCmdEditUndo);
    EXPECT_FALSE(IsDirty(document));
    Command(kCmdEditRedo);
    EXPECT_TRUE(IsDirty(document));

    ASSERT_TRUE(document->DoSave(TempPath("saved.ztr"), TRUE));
    EXPECT_FALSE(IsDirty(document));
    Click(BodyCentre(pBlock));
    Key(Qt::Key_Right);
    EXPECT_TRUE(IsDirty(document));
    Command(kCmdEditUndo);
    EXPECT_FALSE(IsDirty(document));
    Command(kCmdEditRedo);
    EXPECT_TRUE(IsDirty(document));
    Command(kCmdEditUndo);
    EXPECT_FALSE(IsDirty(document));

    // Undo past the save, then a new edit: the saved action is gone, only a save cleans.
    Command(kCmdEditUndo);
    EXPECT_TRUE(IsDirty(document));
    DropBlock(CLSID_SampleGain, POINT{400, 200});
    while (Enabled(kCmdEditUndo)) {
        Command(kCmdEditUndo);
        EXPECT_TRUE(IsDirty(document));
    }
    while (Enabled(kCmdEditRedo)) {
        Command(kCmdEditRedo);
        EXPECT_TRUE(IsDirty(document));
    }
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

TEST_F(EditorHistoryTest, SetFontAndSetColorUndoAsOneEditOfTheControl) {
    NewDocument();
    ASSERT_TRUE(Command(kCmdToolTextLabel));
    Drag(POINT{40, 40}, POINT{240, 100});
    ASSERT_TRUE(Command(kCmdToolCommand));
    Drag(POINT{40, 160}, POINT{200, 200});
    const std::vector<CLabelView*> labels = ObjectsOf<CLabelView>();
    ASSERT_EQ(labels.size(), 1u);
    CLabelView* pLabel = labels[0];
    auto* pCommand = dynamic_cast<CCommandParamChangerView*>(Patch().GetObjects().back());
    ASSERT_NE(pCommand, nullptr);

    Command(kCmdEditSelectAll);
    EXPECT_FALSE(Enabled(kCmdSetFont)) << "two objects selected";

    LOGFONT chosen{};
    chosen.lfHeight = -20;
    std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Courier");
    View().SetFontChooser([&](LOGFONT& font, COLORREF& color) {
        font = chosen;
        color = 0x000000FF;
        return true;
    });
    LOGFONT before{};
    pLabel->GetFont(before);
    Click(Offset(AnchorPoint(pLabel, 0), 20, 20));
    ASSERT_TRUE(Command(kCmdSetFont));
    LOGFONT after{};
    pLabel->GetFont(after);
    EXPECT_EQ(after.lfHeight, -20);
    EXPECT_STREQ(after.lfFaceName, "Courier");
    EXPECT_EQ(pLabel->GetTextColor(), 0x000000FFu);
    EXPECT_TRUE(Patch().GetSelection().empty());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Edit Label\tCtrl+Z");

    ASSERT_TRUE(Command(kCmdEditUndo));
    pLabel->GetFont(after);
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    EXPECT_NE(pLabel->GetTextColor(), 0x000000FFu);
    EXPECT_EQ(MenuText(kCmdEditRedo), "&Redo Edit Label\tCtrl+Y");
    ASSERT_TRUE(Command(kCmdEditRedo));
    EXPECT_EQ(pLabel->GetTextColor(), 0x000000FFu);

    // The chosen font is the patch's default now: a new label starts with it.
    ASSERT_TRUE(Command(kCmdToolTextLabel));
    Drag(POINT{300, 40}, POINT{500, 100});
    auto* pNew = dynamic_cast<CLabelView*>(Patch().GetObjects().back());
    ASSERT_NE(pNew, nullptr);
    pNew->GetFont(after);
    EXPECT_STREQ(after.lfFaceName, "Courier");
    EXPECT_EQ(pNew->GetTextColor(), 0x000000FFu);

    // A cancelled colour chooser changes nothing; a chosen colour is one undoable edit.
    View().SetColorChooser([](COLORREF&) { return false; });
    Patch().ClearSelection();
    Patch().SelectObject(pCommand, TRUE, TRUE);
    const size_t nLevels = Patch().GetHistory().GetUndoCount();
    ASSERT_TRUE(Command(kCmdSetColor));
    EXPECT_EQ(Patch().GetHistory().GetUndoCount(), nLevels);
    View().SetColorChooser([](COLORREF& color) {
        color = 0x0000FF00;
        return true;
    });
    Patch().SelectObject(pCommand, TRUE, TRUE);
    ASSERT_TRUE(Command(kCmdSetColor));
    EXPECT_EQ(pCommand->GetBkColor(), 0x0000FF00u);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Edit Command\tCtrl+Z");
    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_NE(pCommand->GetBkColor(), 0x0000FF00u);
}

}  // namespace
}  // namespace editortest
