// The program's own edit buffer: copy, cut and paste between two documents, the paste offsets,
// what a pasted block keeps, and macro paste.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtWidgets/QMenu>

#include <filesystem>

#include "editor_fixture.h"
#include "platform/guid.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace editortest {
namespace {

using EditorEditTest = EditorTest;

// What the block tree drags (the type, then the item's path) is inserted where it is dropped.
TEST_F(EditorEditTest, ABlockDraggedFromTheBlockTreeIsInsertedWhereItIsDropped) {
    NewDocument();
    QMimeData data;
    data.setData(CTreeDlgBar::kMimeBlock,
                 QByteArray::fromStdString(ztr::GuidToString(CLSID_SampleGain)) + "\nSamples.Gain");
    EXPECT_TRUE(View().InsertDropped(data, QPoint(240, 180)));
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 1u);
    const RECT rc = blocks[0]->GetBoundingRect();
    EXPECT_TRUE(rc.left <= 240 && 240 <= rc.right && rc.top <= 180 && 180 <= rc.bottom);
}

constexpr int kGainMode = 1;

// Two gains joined by a link, with a label; the first gain has a label and a mode of its own and
// is deactivated.
void BuildPair(EditorTest& test, CPatchView& patch) {
    CBlockView* pA = test.DropBlock(CLSID_SampleGain, POINT{100, 100});
    CBlockView* pB = test.DropBlock(CLSID_SampleGain, POINT{300, 160});
    ASSERT_EQ(pA->GetBlockInstance()->SetParam(kGainMode, CParamValue(1)), S_OK);
    pA->GetBlockInstance()->SetParam(pA->GetBlockInstance()->GetNumParams() + kSystemParamLabel,
                                     CParamValue(std::string("first")));
    // Deactivated (the activation parameter is a command that toggles it).
    pA->GetBlockInstance()->SetParam(
        pA->GetBlockInstance()->GetNumParams() + kSystemParamActivation, CParamValue());
    ASSERT_FALSE(pA->GetBlockInstance()->IsActivated());
    const int nOut = pA->GetInfo().iNumInputs;
    test.Press(EditorTest::PinCentre(pA, nOut));
    test.Release(EditorTest::PinCentre(pA, nOut));
    test.Click(EditorTest::PinCentre(pB, 0));
    auto* pLabel = new CLabelView(&patch);
    pLabel->SetRect(RECT{60, 260, 260, 300}, FALSE);
    pLabel->CreateControl(patch.GetPatchWindow());
    pLabel->SetText("a note");
    patch.AddObject(pLabel, FALSE);
}

TEST_F(EditorEditTest, CopyAndPasteIntoAnotherDocumentKeepLabelsParametersAndLinks) {
    CZontaraDoc* pFirst = NewDocument();
    BuildPair(*this, Patch());
    Patch().ClearSelection();
    EXPECT_FALSE(Enabled(kCmdEditCopy)) << "nothing selected";
    ASSERT_TRUE(Command(kCmdEditSelectAll));
    ASSERT_TRUE(Command(kCmdEditCopy));
    const POINT origin = CPatchEdit::GetClipboard().GetOrigin();

    CZontaraDoc* pSecond = NewDocument();
    ASSERT_TRUE(Enabled(kCmdEditPaste));
    ASSERT_TRUE(Command(kCmdEditPaste));
    ASSERT_TRUE(Command(kCmdEditPaste));
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");
    EXPECT_NE(pSecond->GetTitle().find(" *"), std::string::npos);

    const std::vector<CBlockView*> sources = ObjectsOf<CBlockView>(pFirst);
    std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>(pSecond);
    ASSERT_EQ(blocks.size(), 4u);
    // Each paste in the order of the copied selection, which holds the later block first.
    std::swap(blocks[0], blocks[1]);
    std::swap(blocks[2], blocks[3]);
    ASSERT_EQ(ObjectsOf<CBlockLinkView>(pSecond).size(), 2u);
    ASSERT_EQ(ObjectsOf<CLabelView>(pSecond).size(), 2u);
    // The first paste lands 20 units (snapped) right of and below the window's top-left, the
    // second 20 further; positions relative to the copied selection are kept.
    const POINT first = ztr::SnapToGrid(POINT{20, 20});
    const POINT second = ztr::SnapToGrid(POINT{first.x + 20, first.y + 20});
    for (size_t i = 0; i < 2; ++i) {
        const RECT& src = sources[i]->GetBoundingRect();
        EXPECT_EQ(blocks[i]->GetBoundingRect().left, src.left - origin.x + first.x);
        EXPECT_EQ(blocks[i]->GetBoundingRect().top, src.top - origin.y + first.y);
        EXPECT_EQ(blocks[i + 2]->GetBoundingRect().left, src.left - origin.x + second.x);
    }
    for (CBlockView* pBlock : blocks)
        EXPECT_NE(pBlock->GetBlockInstance(), nullptr);
    EXPECT_NE(blocks[0]->GetBlockInstance(), sources[0]->GetBlockInstance());
    EXPECT_EQ(blocks[0]->GetBlockInstance()->GetLabel(), "first");
    EXPECT_FALSE(blocks[0]->GetBlockInstance()->IsActivated());
    EXPECT_TRUE(blocks[1]->GetBlockInstance()->IsActivated());
    CParamValue mode;
    blocks[0]->GetBlockInstance()->GetParam(kGainMode, &mode);
    EXPECT_EQ(mode.GetInt(), 1);
    for (CBlockLinkView* pLink : ObjectsOf<CBlockLinkView>(pSecond)) {
        EXPECT_NE(pLink->GetConnection(), nullptr);
        EXPECT_NE(pLink->GetSource(), sources[0]) << "joins the pasted blocks";
    }
    EXPECT_EQ(ObjectsOf<CLabelView>(pSecond)[0]->GetText(), "a note");
    EXPECT_EQ(Patch(pSecond).GetSelection().size(), 4u) << "the second paste is selected";
}

TEST_F(EditorEditTest, CutRemovesWhatItCopiesAndOnlyLinksWithBothEndsAreCopied) {
    NewDocument();
    BuildPair(*this, Patch());
    CBlockView* pA = ObjectsOf<CBlockView>()[0];
    CBlockLinkView* pLink = ObjectsOf<CBlockLinkView>()[0];
    // A block and its link, without the other end: only the block goes to the buffer.
    Patch().ClearSelection();
    Patch().SelectObject(pA, TRUE, TRUE);
    Patch().SelectObject(pLink, TRUE, TRUE);
    ASSERT_TRUE(Command(kCmdEditCut));
    EXPECT_EQ(CPatchEdit::GetClipboard().GetCount(), 1u);
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Delete\tCtrl+Z");
    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 2u);
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 1u);
    EXPECT_EQ(ObjectsOf<CBlockLinkView>()[0], pLink) << "the same link, connected again";
    EXPECT_NE(pLink->GetConnection(), nullptr);
    EXPECT_EQ(CPatchEdit::GetClipboard().GetCount(), 1u) << "the buffer keeps its copy";

    // Only links: nothing to paste.
    Patch().ClearSelection();
    Patch().SelectObject(pLink, TRUE, TRUE);
    ASSERT_TRUE(Command(kCmdEditCopy));
    EXPECT_FALSE(Enabled(kCmdEditPaste));
}

TEST_F(EditorEditTest, ClosingTheDocumentCopiedFromEmptiesTheBuffer) {
    CZontaraDoc* pFirst = NewDocument();
    DropBlock(CLSID_SampleGain, POINT{100, 100});
    ASSERT_TRUE(Command(kCmdEditCopy));
    CZontaraDoc* pSecond = NewDocument();
    EXPECT_TRUE(Enabled(kCmdEditPaste, pSecond));
    pFirst->SetModifiedFlag(FALSE);
    pFirst->ClearModified();
    host.documents.CloseDocument(pFirst);
    EXPECT_FALSE(Enabled(kCmdEditPaste, pSecond));
}

TEST_F(EditorEditTest, AMacroPastesAsOrdinaryObjectsButNeverIntoItself) {
    CZontaraDoc* pMacro = NewDocument();
    BuildPair(*this, Patch());
    const std::string macroPath = TempPath("macro.ztr");
    ASSERT_TRUE(pMacro->DoSave(macroPath, TRUE));

    TakeMessages();
    EXPECT_FALSE(Patch(pMacro).PasteMacro(macroPath, nullptr));
    EXPECT_NE(TakeMessages().find("Can't paste a macro into itself!"), std::string::npos);

    CZontaraDoc* pTarget = NewDocument();
    EXPECT_FALSE(Patch(pTarget).PasteMacro(TempPath("missing.ztr"), nullptr));
    EXPECT_NE(TakeMessages().find("Can't load macro, file not found."), std::string::npos);

    ASSERT_TRUE(Patch(pTarget).PasteMacro(macroPath, nullptr));
    ASSERT_TRUE(Patch(pTarget).PasteMacro(macroPath, nullptr));
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>(pTarget);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(ObjectsOf<CBlockLinkView>(pTarget).size(), 2u);
    // Without a position the pastes cascade, 5 units apart before snapping.
    const LONG dx = blocks[2]->GetBoundingRect().left - blocks[0]->GetBoundingRect().left;
    EXPECT_GE(dx, 0);
    EXPECT_LE(dx, 12);
    EXPECT_EQ(MenuText(kCmdEditUndo, pTarget), "&Undo Copy\tCtrl+Z");
    std::filesystem::remove(macroPath);
}

}  // namespace
}  // namespace editortest

namespace editortest {
namespace {

TEST_F(EditorEditTest, TheBackgroundMenuPastesWhereTheRightClickWas) {
    NewDocument();
    CBlockView* pBlock = DropBlock(CLSID_SampleGain, POINT{100, 100});
    Click(BodyCentre(pBlock));
    ASSERT_TRUE(Command(kCmdEditCopy));

    const POINT at{400, 300};
    MoveTo(at);
    Press(at, Qt::NoModifier, Qt::RightButton);
    Release(at, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Patch().GetDragState(), CPatchView::kDragAfterMenu);
    QMenu* pMenu = View().GetLastMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->title(), "Patch");
    QAction* pPaste = nullptr;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->data().toUInt() == kCmdPasteHere)
            pPaste = pAction;
    }
    ASSERT_NE(pPaste, nullptr);
    ASSERT_TRUE(pPaste->isEnabled());
    pPaste->trigger();
    pMenu->close();

    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u);
    // The copy's corner keeps its distance from the grid point the copy was taken from.
    const POINT snapped = ztr::SnapToGrid(at);
    const RECT source = blocks[0]->GetBoundingRect();
    const POINT from = ztr::SnapToGrid(POINT{source.left, source.top});
    EXPECT_EQ(blocks[1]->GetBoundingRect().left, snapped.x + (source.left - from.x));
    EXPECT_EQ(blocks[1]->GetBoundingRect().top, snapped.y + (source.top - from.y));
    EXPECT_TRUE(blocks[1]->IsSelected());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");
}

}  // namespace
}  // namespace editortest
