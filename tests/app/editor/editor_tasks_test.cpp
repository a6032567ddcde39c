// The block's own menus: an output pin's common tasks (a block or a macro inserted beside the
// block and linked to the output, as one edit), the list of all of them, the block's command
// parameters, and the menu of a running patch with Locate finding the block in the block tree.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "sample_ids.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/dialogs/editor_small_dialogs.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_host.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_macro.h"
#include "zontara/datatypes/generic.h"

namespace editortest {
namespace {

// {5C1D3E55-1B2A-4F7E-9A0C-0D1E2F3A4B5C}: registered by nothing.
constexpr CLSID kUnregistered = {
    0x5C1D3E55, 0x1B2A, 0x4F7E, {0x9A, 0x0C, 0x0D, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C}};

constexpr int kSwitchOnOff = 2;

// Answers the next modal dialog once it shows.
void WhenModal(std::function<void(QWidget*)> answer) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, answer] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal == nullptr || !pModal->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        answer(pModal);
    });
    pTimer->start();
}

class EditorTasksTest : public EditorTest {
protected:
    // The gain's output gives any datatype, so the tasks offered for any datatype are its menu.
    // They are added as registered ones, never saved as the user's.
    CDatatypeType& Any() { return *manager.GetLibraryTree()->FindDatatype(CLSID_NULL); }
    void AddBlockTask(const char* pszName, REFCLSID clsid) {
        Any().AddCommonTask(new CCommonTask(&Any(), pszName, pszName, clsid), FALSE);
    }
    void AddMacroTask(const char* pszName, const std::string& strPath) {
        Any().AddCommonTask(new CCommonTask(&Any(), pszName, pszName, strPath), FALSE);
    }

    void SetUp() override {
        NewDocument();
        Any().RemoveAllCommonTasks();
    }

    // The right button at the point; the menu it opened.
    QMenu* RightClick(POINT at) {
        MoveTo(at);
        Press(at, Qt::NoModifier, Qt::RightButton);
        Release(at, Qt::NoModifier, Qt::RightButton);
        QMenu* pMenu = View().GetLastMenu();
        return pMenu != nullptr && pMenu->isVisible() ? pMenu : nullptr;
    }

    static QAction* Item(QMenu* pMenu, UINT nCommand) {
        for (QAction* pAction : pMenu->actions()) {
            if (!pAction->isSeparator() && pAction->data().toUInt() == nCommand)
                return pAction;
        }
        return nullptr;
    }

    // The items' texts, "(off)" after a disabled one.
    static std::string Texts(QMenu* pMenu) {
        QStringList texts;
        for (QAction* pAction : pMenu->actions()) {
            if (!pAction->isSeparator())
                texts << pAction->text() + (pAction->isEnabled() ? "" : " (off)");
        }
        return texts.join('|').toStdString();
    }

    static void Choose(QMenu* pMenu, UINT nCommand) {
        QAction* pAction = Item(pMenu, nCommand);
        ASSERT_NE(pAction, nullptr) << nCommand;
        ASSERT_TRUE(pAction->isEnabled()) << nCommand;
        pAction->trigger();
        pMenu->close();
        QCoreApplication::processEvents();
    }

    // The right button on the block's output and the task of the command chosen there.
    void RunTask(CBlockView* pSource, UINT nCommand) {
        QMenu* pMenu = RightClick(OutputPin(pSource, 0));
        ASSERT_NE(pMenu, nullptr);
        EXPECT_EQ(pMenu->title(), "Common Tasks");
        Choose(pMenu, nCommand);
    }

    static RECT Rect(CBlockView* pBlock) { return pBlock->GetBoundingRect(); }
};

TEST_F(EditorTasksTest, ABlockTaskInsertsALinkedBlockThatOneUndoTakesAway) {
    AddBlockTask("Gain", CLSID_SampleGain);
    CBlockView* pSource = DropBlock(CLSID_SampleGain, POINT{100, 100});
    const std::vector<BYTE> before = Bytes();

    RunTask(pSource, kCmdCommonTaskFirst);
    std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u) << TakeMessages();
    CBlockView* pNew = blocks[1];
    // Centred 20 units plus half the source's width right of its right side, on its middle.
    const RECT source = Rect(pSource);
    const POINT centre = ztr::SnapToGrid(POINT{source.right + 20 + (source.right - source.left) / 2,
                                               (source.top + source.bottom) / 2});
    const RECT inserted = Rect(pNew);
    EXPECT_EQ(inserted.left, centre.x - (inserted.right - inserted.left) / 2);
    EXPECT_EQ(inserted.top, centre.y - (inserted.bottom - inserted.top) / 2);
    const std::vector<CBlockLinkView*> links = ObjectsOf<CBlockLinkView>();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->GetSource(), pSource);
    EXPECT_EQ(links[0]->GetDestination(), pNew);
    EXPECT_NE(links[0]->GetConnection(), nullptr);
    EXPECT_EQ(Patch().GetObjects().front(), links[0]) << "links lie under the blocks";
    EXPECT_TRUE(pNew->IsSelected());
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");

    // One undo takes the block and its link; redo brings both back, joined again.
    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Add Block\tCtrl+Z");
    ASSERT_TRUE(Command(kCmdEditRedo));
    ASSERT_EQ(ObjectsOf<CBlockView>().size(), 2u);
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 1u);
    EXPECT_NE(ObjectsOf<CBlockLinkView>()[0]->GetConnection(), nullptr);
    EXPECT_EQ(pSource->GetOutputLinks().size(), 1u);
}

TEST_F(EditorTasksTest, ThePinMenuShowsTenTasksAndMoreListsThemAll) {
    AddBlockTask("Missing", kUnregistered);
    for (const char* pszName : {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9"})
        AddBlockTask(pszName, CLSID_SampleGain);
    AddBlockTask("Counter", CLSID_SampleCounter);
    CBlockView* pSource = DropBlock(CLSID_SampleGain, POINT{100, 100});

    QMenu* pMenu = RightClick(OutputPin(pSource, 0));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Texts(pMenu), "Missing|G1|G2|G3|G4|G5|G6|G7|G8|G9|More...");
    EXPECT_EQ(Item(pMenu, kCmdCommonTaskMore)->text(), "More...");
    EXPECT_EQ(Item(pMenu, kCmdCommonTaskFirst + 9)->text(), "G9");

    // A task whose block is not installed changes nothing.
    TakeMessages();
    Choose(pMenu, kCmdCommonTaskFirst);
    EXPECT_NE(TakeMessages().find("The block in the common task is unregistered.\n"),
              std::string::npos);
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Add Block\tCtrl+Z");

    // "More..." lists all eleven; confirming without a choice runs nothing.
    int nListed = 0;
    WhenModal([&](QWidget* pModal) {
        auto* pDialog = dynamic_cast<CCommonTaskListDlg*>(pModal);
        ASSERT_NE(pDialog, nullptr);
        nListed = pDialog->GetList()->count();
        pDialog->accept();
    });
    RunTask(pSource, kCmdCommonTaskMore);
    EXPECT_EQ(nListed, 11);
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);

    // The eleventh, chosen there: the counter has no input, so it stays unlinked.
    WhenModal([](QWidget* pModal) {
        auto* pDialog = dynamic_cast<CCommonTaskListDlg*>(pModal);
        ASSERT_NE(pDialog, nullptr);
        pDialog->GetList()->setCurrentRow(10);
        pDialog->accept();
    });
    RunTask(pSource, kCmdCommonTaskMore);
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1]->GetBlockInstance()->GetBlockType()->GetCLSID(), CLSID_SampleCounter);
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());
    EXPECT_NE(TakeMessages().find("Can't link the specified output to the selected block.\n"),
              std::string::npos);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");

    // An output without any task has no menu.
    Any().RemoveAllCommonTasks();
    EXPECT_EQ(RightClick(OutputPin(pSource, 0)), nullptr);
}

TEST_F(EditorTasksTest, AnOutputListsItsDatatypesTasksBeforeThoseOfAnyDatatype) {
    AddBlockTask("Amplify", CLSID_SampleGain);
    CDatatypeType* pBang = manager.GetLibraryTree()->FindDatatype(CLSID_DTBang);
    ASSERT_NE(pBang, nullptr);
    pBang->RemoveAllCommonTasks();
    pBang->AddCommonTask(new CCommonTask(pBang, "Gate", "", CLSID_GenericSwitch), FALSE);
    CBlockView* pSource = DropBlock(CLSID_GenericPeriodicBang, POINT{100, 100});

    QMenu* pMenu = RightClick(OutputPin(pSource, 0));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Texts(pMenu), "Gate|Amplify");
    const QList<QAction*> actions = pMenu->actions();
    const auto gate = actions.indexOf(Item(pMenu, kCmdCommonTaskFirst));
    ASSERT_GE(gate, 0);
    ASSERT_LT(gate + 1, actions.size());
    EXPECT_TRUE(actions[gate + 1]->isSeparator()) << "the tasks for any datatype stand apart";
    Choose(pMenu, kCmdCommonTaskFirst);
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1]->GetBlockInstance()->GetBlockType()->GetCLSID(), CLSID_GenericSwitch);
    ASSERT_EQ(blocks[1]->GetInputLinks().size(), 1u);
    pBang->RemoveAllCommonTasks();
}

TEST_F(EditorTasksTest, AMacroTaskPastesTheMacroLinkedAndLinedUpWithTheOutputsBlock) {
    // The macro: one gain, saved where the catalog finds macros.
    CZontaraDoc* pTarget = document;
    CZontaraDoc* pMacroDocument = NewDocument();
    DropBlock(CLSID_SampleGain, POINT{300, 300});
    const std::string folder = TempPath("macros");
    std::filesystem::create_directories(folder);
    const std::string macroPath = folder + "/Amplify.ztr";
    ASSERT_TRUE(pMacroDocument->DoSave(macroPath, TRUE));
    manager.GetLibraryTree()->EnumerateMacros(folder);
    CPatchMacro* pMacro = nullptr;
    for (CPatchMacro* pFound : manager.GetLibraryTree()->GetAllMacros()) {
        if (pFound->GetPath() == macroPath)
            pMacro = pFound;
    }
    ASSERT_NE(pMacro, nullptr);
    AddMacroTask("Amplify", pMacro->GetTreePath());
    AddMacroTask("Gone", "Nowhere.Gone");

    document = pTarget;
    CBlockView* pSource = DropBlock(CLSID_SampleGain, POINT{100, 110});
    TakeMessages();
    RunTask(pSource, kCmdCommonTaskFirst + 1);
    EXPECT_NE(TakeMessages().find("The macro in the common task isn't installed.\n"),
              std::string::npos);
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);

    RunTask(pSource, kCmdCommonTaskFirst);
    const std::vector<CBlockView*> blocks = ObjectsOf<CBlockView>();
    ASSERT_EQ(blocks.size(), 2u) << TakeMessages();
    const std::vector<CBlockLinkView*> links = ObjectsOf<CBlockLinkView>();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->GetSource(), pSource);
    EXPECT_EQ(links[0]->GetDestination(), blocks[1]);
    // Pasted right of the source, its linked block's top on the paste point's.
    const RECT source = Rect(pSource);
    const POINT at = ztr::SnapToGrid(POINT{source.right + 20, source.top});
    EXPECT_EQ(Rect(blocks[1]).top, at.y);
    EXPECT_GT(Rect(blocks[1]).left, source.right);
    EXPECT_EQ(MenuText(kCmdEditUndo), "&Undo Copy\tCtrl+Z");

    ASSERT_TRUE(Command(kCmdEditUndo));
    EXPECT_EQ(ObjectsOf<CBlockView>().size(), 1u);
    EXPECT_TRUE(ObjectsOf<CBlockLinkView>().empty());
    std::filesystem::remove_all(folder);
}

TEST_F(EditorTasksTest, TheBlockMenuFiresTheBlocksCommandParameters) {
    CBlockView* pSwitch = DropBlock(CLSID_GenericSwitch, POINT{300, 200});
    const auto state = [&] {
        CParamValue value;
        pSwitch->GetBlockInstance()->GetParam(kSwitchOnOff, &value);
        return value.GetInt();
    };
    const int nBefore = state();
    QMenu* pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    // Its own command, then the activation switch every block has, at the top.
    ASSERT_EQ(Item(pMenu, kCmdBlockCommandFirst)->text(), "Switch");
    ASSERT_EQ(Item(pMenu, kCmdBlockCommandFirst + 1)->text(), "Deactivate");
    EXPECT_EQ(Item(pMenu, kCmdBlockCommandMore), nullptr) << "fewer than seven";
    Choose(pMenu, kCmdBlockCommandFirst);
    EXPECT_NE(state(), nBefore);
    EXPECT_TRUE(Patch().GetSelection().empty()) << "the command ends with nothing selected";

    pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdBlockCommandFirst + 1);
    EXPECT_FALSE(pSwitch->GetBlockInstance()->IsActivated());
    pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Item(pMenu, kCmdBlockCommandFirst + 1)->text(), "Activate");
    pMenu->close();
    QCoreApplication::processEvents();

    // "More..." (offered after six commands) opens the block's parameters.
    Click(BodyCentre(pSwitch));
    ASSERT_TRUE(Command(kCmdBlockCommandMore));
    ASSERT_NE(pSwitch->FindDialog(), nullptr);
    EXPECT_TRUE(pSwitch->FindDialog()->IsOpen());
    EXPECT_TRUE(Patch().GetSelection().empty());
}

// A block tree in a main frame, for Locate.
class FrameHost : public IMainFrameHost {
public:
    bool IsEmbedding() const override { return false; }
    bool IsHidden() const override { return false; }
    bool IsTrayIconVisible() const override { return false; }
    void SetClosing() override {}
    void SaveOpenDocuments() override {}
    bool OpenDocumentFile(const char*) override { return false; }
    void CloseActiveDocument() override {}
    void CompleteRemoteRequest(HRESULT) override {}
    QWidget* CreateToolWindow(EToolWindow, QWidget*) override { return nullptr; }
    bool IsToolWindowPinned(EToolWindow) const override { return false; }
    void OnToolWindowOpened(EToolWindow, QWidget*) override {}
    void OnToolWindowClosing(EToolWindow, QWidget*) override {}
    CZontaraView* GetActiveView() const override { return nullptr; }
};

class TreeHost : public IBlockTreeHost {
public:
    bool IsShowingHiddenItems() const override { return false; }
    void SetShowingHiddenItems(bool) override {}
    CZontaraView* GetActivePatchWindow() const override { return nullptr; }
    void ShowBlockInfo(CBlockInstance*, bool) override {}
    bool PasteMacro(CZontaraView&, const std::string&, const QPoint*) override { return false; }
};

class TreeFrame : public CMainFrame {
public:
    TreeFrame(IMainFrameHost& host, IBlockTreeHost& treeHost)
        : CMainFrame(host), m_treeHost(treeHost) {}

protected:
    CDynDialogBar* CreateBlockTreeBar() override {
        return new CTreeDlgBar("EditorTasksTree", m_treeHost, this);
    }

private:
    IBlockTreeHost& m_treeHost;
};

class EditorRunningMenuTest : public EditorTasksTest {
protected:
    void SetUp() override {
        EditorTasksTest::SetUp();
        ASSERT_TRUE(frame.Create());
        tree = dynamic_cast<CTreeDlgBar*>(frame.GetBlockTreeBar());
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->Init(manager.GetLibraryTree()));
        // Made after the patch window, so that the window is not one of its MDI children.
        host.mainFrame = &frame;
    }
    void TearDown() override {
        Unlock(*document);
        host.mainFrame = nullptr;
    }

    CBlockType* Located() const { return tree->BlockTypeOf(tree->GetTree()->currentItem()); }

    FrameHost frameHost;
    TreeHost treeHost;
    TreeFrame frame{frameHost, treeHost};
    CTreeDlgBar* tree = nullptr;
};

TEST_F(EditorRunningMenuTest, TheMenuOfARunningPatchFiresRunTimeCommandsAndLocates) {
    // A bang every 20 ms into a switch: both run on the bang's scheduler once started.
    CBlockView* pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{200, 300});
    CBlockView* pSwitch = DropBlock(CLSID_GenericSwitch, POINT{400, 300});
    pBang->GetBlockInstance()->SetParam(0, CParamValue(20));
    DrawLink(OutputPin(pBang, 0), InputPin(pSwitch, 0));
    ASSERT_EQ(pSwitch->GetInputLinks().size(), 1u);

    // Unlocked, Locate (as the Block menu sends it) finds the selected block's type.
    Click(BodyCentre(pBang));
    ASSERT_TRUE(Command(kCmdLocateBlock));
    ASSERT_NE(Located(), nullptr);
    EXPECT_EQ(Located()->GetCLSID(), CLSID_GenericPeriodicBang);
    EXPECT_TRUE(Patch().GetSelection().empty());

    document->OnLockAndStart();
    ASSERT_TRUE(PumpUntil([&] { return document->IsPatchLocked() && Enabled(kCmdStop); }))
        << TakeMessages();
    // A block clicked in the running patch is selected; the menu of another acts on that other.
    Click(BodyCentre(pBang));
    QMenu* pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Texts(pMenu),
              "Switch|Deactivate|Set &params...|Set cust&om params... (off)|&Block Info...|"
              "L&ocate");
    Choose(pMenu, kCmdLocateBlock);
    ASSERT_NE(Located(), nullptr);
    EXPECT_EQ(Located()->GetCLSID(), CLSID_GenericSwitch);
    // Its dialogs open on the right-clicked block too.
    ASSERT_TRUE(pSwitch->FindDialog() == nullptr || !pSwitch->FindDialog()->IsOpen());
    pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdSetParams);
    ASSERT_NE(pSwitch->FindDialog(), nullptr);
    EXPECT_TRUE(pSwitch->FindDialog()->IsOpen());
    pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdBlockInfo);
    ASSERT_NE(ztr::FindBlockInfo(), nullptr);
    EXPECT_NE(ztr::FindBlockInfo()->GetShownText().indexOf("Switch"), -1);

    // The switch command reaches the block through its scheduler.
    CParamValue value;
    pSwitch->GetBlockInstance()->GetParam(kSwitchOnOff, &value);
    const int nBefore = value.GetInt();
    pMenu = RightClick(BodyCentre(pSwitch));
    ASSERT_NE(pMenu, nullptr);
    Choose(pMenu, kCmdBlockCommandFirst);
    EXPECT_TRUE(PumpUntil([&] {
        CParamValue now;
        pSwitch->GetBlockInstance()->GetParam(kSwitchOnOff, &now);
        return now.GetInt() != nBefore;
    }));

    // While the patch runs an output offers no tasks: the block's menu opens there.
    AddBlockTask("Gain", CLSID_SampleGain);
    pMenu = RightClick(OutputPin(pSwitch, 0));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(Item(pMenu, kCmdCommonTaskFirst), nullptr);
    EXPECT_NE(Item(pMenu, kCmdLocateBlock), nullptr);
    pMenu->close();
}

}  // namespace
}  // namespace editortest
