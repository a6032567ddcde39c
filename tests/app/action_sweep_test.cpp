// Every command a user reaches in the main window (the menu bar, the tool bars and the patch
// window's context menus) is named, keeps a key of its own, and does something a user sees when it
// is chosen: a dialog or window opens, the patch, its run or the view changes, or a message is
// given. Each command is chosen in a program of its own, started on a copy of an example patch and
// brought first to the state in which the command is meant to be used.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_environment.h"
#include "main_window_support.h"
#include "math_clsids.h"
#include "registrar_dialogs.h"
#include "temp_folder.h"
#include "zontara/app/dialogs/block_library_wizard.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/window_list_menu.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/patch_data.h"

namespace {

// The generic libraries, and the matrix ones for a block with a dialog of its own.
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new apptest::ApplicationEnvironment({ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
                                         ZTR_GENERIC_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH}));

namespace fs = std::filesystem;
using mwtest::ProgramRun;
using mwtest::PumpUntil;

// ---- Where a command is reached -----------------------------------------------------------------

// The frame's actions are shared by its menu bar and its tool bars; the patch window's context
// menus are made anew each time they open: on the empty background of an unlocked patch, of a
// locked one, and over a selection of several objects.
enum class EPlace { Bar, PatchMenu, RunMenu, SelectionMenu };

const char* PlaceName(EPlace place) {
    switch (place) {
        case EPlace::Bar:
            return "menu or tool bar";
        case EPlace::PatchMenu:
            return "patch menu";
        case EPlace::RunMenu:
            return "locked patch menu";
        case EPlace::SelectionMenu:
            return "selection menu";
    }
    return "";
}

// An action as a user reaches it: where, and what it carries (a context menu's items go with
// their menu, so what they carry is kept; the action itself only while its menu is open).
struct Reached {
    EPlace place;
    QAction* pAction;
    UINT nCommand;
    QString objectName;
    QString text;
};

Reached Reach(EPlace place, QAction* pAction) {
    return {place, pAction, pAction->data().toUInt(), pAction->objectName(), pAction->text()};
}

void CollectMenu(const QMenu& menu, EPlace place, std::vector<Reached>& out) {
    for (QAction* pAction : menu.actions()) {
        if (pAction->isSeparator() || !pAction->isVisible()) {
            continue;
        }
        if (pAction->menu() != nullptr) {
            CollectMenu(*pAction->menu(), place, out);
        } else {
            out.push_back(Reach(place, pAction));
        }
    }
}

// The menu bar's menus open as a user opens them, so that the lists they fill as they show (the
// open windows) are there.
std::vector<Reached> CollectBars(CMainFrame& frame) {
    frame.UpdateCommandStates();
    std::vector<Reached> out;
    for (QAction* pTitle : frame.menuBar()->actions()) {
        if (QMenu* pMenu = pTitle->menu()) {
            emit pMenu->aboutToShow();
            CollectMenu(*pMenu, EPlace::Bar, out);
        }
    }
    for (QToolBar* pToolbar : frame.findChildren<QToolBar*>()) {
        for (QAction* pAction : pToolbar->actions()) {
            if (!pAction->isSeparator()) {
                out.push_back(Reach(EPlace::Bar, pAction));
            }
        }
    }
    return out;
}

std::string Describe(const Reached& reached) {
    return std::string(PlaceName(reached.place)) + " item \"" + reached.text.toStdString() +
           "\" (command " + std::to_string(reached.nCommand) + ", object name \"" +
           reached.objectName.toStdString() + "\")";
}

// ---- The program on its patch -------------------------------------------------------------------

// The example the commands are tried on: generic blocks only, a chain of links, and a window of
// its own that shows while the patch runs; nothing it does ends the program.
constexpr const char* kExample = "hello_counter.ztr";

fs::path PatchCopy() {
    const fs::path copy = tempfolder::OwnTempFolder("ztr-action-sweep") / kExample;
    fs::copy_file(mwtest::Example(kExample), copy, fs::copy_options::overwrite_existing);
    return copy;
}

class Program {
public:
    Program() : m_run({PatchCopy().string()}) {}

    bool Start() {
        if (!m_run.Start()) {
            return false;
        }
        frame().resize(1100, 750);
        frame().show();
        // The start is over once the message bar shows the patch loaded.
        return PumpUntil([this] {
            return frame().isVisible() && View() != nullptr &&
                   frame().GetMessageBar()->GetText().find("Patch loaded.") != std::string::npos;
        });
    }

    ProgramRun& run() { return m_run; }
    CMainFrame& frame() { return m_run.frame(); }
    CZontaraDoc* Document() { return m_run.ActiveDocument(); }
    CZontaraView* View() {
        CZontaraDoc* pDocument = Document();
        return pDocument != nullptr ? pDocument->GetView() : nullptr;
    }
    CPatchView* Patch() {
        CZontaraView* pView = View();
        return pView != nullptr ? pView->GetPatchView() : nullptr;
    }

    // Carries the command out as its menu item does; false when it is not offered now.
    bool Choose(UINT nCommand) { return mwtest::Trigger(frame(), nCommand); }

private:
    ProgramRun m_run;
};

// ---- Bringing the patch to the state a command is meant for -------------------------------------

std::vector<CBlockView*> Blocks(CPatchView& patch) {
    std::vector<CBlockView*> blocks;
    for (CObjectView* pObject : patch.GetObjects()) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            blocks.push_back(pBlock);
        }
    }
    return blocks;
}

// A block at the head of the example's chain: it feeds others (every block of the example is
// linked) and no link feeds it, so that the blocks depending on it are more than itself.
CBlockView* FeedingBlock(CPatchView& patch) {
    std::set<const CBlockView*> fed;
    for (CObjectView* pObject : patch.GetObjects()) {
        if (auto* pLink = dynamic_cast<CLinkView*>(pObject)) {
            fed.insert(pLink->GetDestination());
        }
    }
    for (CBlockView* pBlock : Blocks(patch)) {
        if (fed.count(pBlock) == 0) {
            return pBlock;
        }
    }
    return nullptr;
}

bool SelectOnly(CPatchView& patch, CObjectView* pObject) {
    if (pObject == nullptr) {
        return false;
    }
    patch.ClearSelection();
    patch.SelectObject(pObject, TRUE, TRUE);
    return patch.GetSelection().size() == 1;
}

bool SelectBlock(Program& program) {
    CPatchView* pPatch = program.Patch();
    return pPatch != nullptr && SelectOnly(*pPatch, FeedingBlock(*pPatch));
}

// A control drawn with its tool, selected alone.
bool AddControl(Program& program, int nMode) {
    CPatchView* pPatch = program.Patch();
    if (pPatch == nullptr) {
        return false;
    }
    CObjectView* pControl = pPatch->InsertControl(nMode, RECT{400, 300, 520, 330});
    program.View()->RefreshPatch();
    return SelectOnly(*pPatch, pControl);
}

// A block of the catalog inserted as the block tree's drag inserts it, selected alone.
bool AddMatrixGenerator(Program& program) {
    CBlockView* pBlock = program.View()->InsertBlockAt(CLSID_MathMatrixGenerator, POINT{500, 120});
    return SelectOnly(*program.Patch(), pBlock);
}

bool Locked(Program& program) {
    return program.Choose(kCmdUnlock) && PumpUntil([&program] {
               CZontaraDoc* pDocument = program.Document();
               return pDocument != nullptr && pDocument->IsPatchLocked() &&
                      !pDocument->IsChangeInProgress();
           });
}

bool Running(Program& program) {
    return program.Choose(kCmdLockAndStart) && PumpUntil([&program] {
               program.frame().UpdateCommandStates();
               return program.frame().FindCommand(kCmdStop)->isEnabled();
           });
}

bool Unlocked(Program& program) {
    return program.Choose(kCmdUnlock) && PumpUntil([&program] {
               CZontaraDoc* pDocument = program.Document();
               return pDocument != nullptr && !pDocument->IsPatchLocked() &&
                      !pDocument->IsChangeInProgress();
           });
}

enum class ESetup {
    Open,         // the patch open, nothing selected
    Block,        // a block that feeds others selected
    Several,      // two blocks of several selected
    Label,        // a text label selected
    Edit,         // an edit control selected
    Slider,       // a slider selected
    Command,      // a command button selected
    Combo,        // a combo box selected
    CustomBlock,  // a block with a dialog of its own (the matrix Generator) selected
    OtherTool,    // a control's tool chosen
    Copied,       // a block copied
    Edited,       // a block deleted
    Undone,       // a block deleted and the deletion undone
    TwoWindows,   // a second, new patch window active
    Locked,       // the patch locked
    Running,      // the patch locked and started
    Profiled,     // the patch ran with profiling on and is unlocked again
    NoPatch,      // the patch closed: the frame's own menu
};

bool Prepare(Program& program, ESetup setup) {
    switch (setup) {
        case ESetup::Open:
            return true;
        case ESetup::Block:
            return SelectBlock(program);
        case ESetup::Several: {
            const std::vector<CBlockView*> blocks = Blocks(*program.Patch());
            if (blocks.size() < 3) {
                return false;
            }
            program.Patch()->ClearSelection();
            program.Patch()->SelectObject(blocks[0], TRUE, TRUE);
            program.Patch()->SelectObject(blocks[1], TRUE, TRUE);
            return program.Patch()->GetSelection().size() == 2;
        }
        case ESetup::Label:
            return AddControl(program, CPatchView::kToolLabel);
        case ESetup::Edit:
            return AddControl(program, CPatchView::kToolEdit);
        case ESetup::Slider:
            return AddControl(program, CPatchView::kToolHSlider);
        case ESetup::Command:
            return AddControl(program, CPatchView::kToolCommand);
        case ESetup::Combo:
            return AddControl(program, CPatchView::kToolCombo);
        case ESetup::CustomBlock:
            return AddMatrixGenerator(program);
        case ESetup::OtherTool:
            return program.Choose(kCmdToolTextLabel);
        case ESetup::Copied:
            return SelectBlock(program) && program.Choose(kCmdEditCopy) &&
                   program.Patch()->GetSelection().size() == 1;
        case ESetup::Edited:
            return SelectBlock(program) && program.Choose(kCmdEditDelete) &&
                   program.Document()->IsModified();
        case ESetup::Undone:
            return Prepare(program, ESetup::Edited) && program.Choose(kCmdEditUndo);
        case ESetup::TwoWindows:
            return program.Choose(kCmdFileNew) &&
                   program.frame().GetMdiArea()->subWindowList().size() == 2;
        case ESetup::Locked:
            return Locked(program);
        case ESetup::Running:
            return Running(program);
        case ESetup::Profiled: {
            program.run().app().GetSettings().m_bEnableProfiling = TRUE;
            if (!Running(program) || !PumpUntil([&program] {
                    return program.Patch()->GetPatchData()->HasProfilingInfo() != FALSE;
                })) {
                return false;
            }
            return Unlocked(program);
        }
        case ESetup::NoPatch:
            return program.Choose(kCmdFileClose) &&
                   program.run().app().GetDocumentManager().GetDocuments().empty();
    }
    return false;
}

// ---- What a user sees ---------------------------------------------------------------------------

// The kinds of effect a command may have; each aspect of the footprint belongs to one.
enum class EEffect { Dialog, Window, Patch, View, Message };

const char* EffectName(EEffect effect) {
    switch (effect) {
        case EEffect::Dialog:
            return "dialog";
        case EEffect::Window:
            return "window";
        case EEffect::Patch:
            return "patch";
        case EEffect::View:
            return "view";
        case EEffect::Message:
            return "message";
    }
    return "";
}

// Closes every modal dialog and message box that opens while it lives, as a user who cancels
// them does, and keeps what each one was; the first is photographed for a reviewer when a file
// for its picture is given.
class ModalCloser {
public:
    explicit ModalCloser(std::string strShot = {}) : m_strShot(std::move(strShot)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(20);
    }
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    void Poll() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal == nullptr || !pModal->isVisible()) {
            return;
        }
        std::string strWhat = std::string(pModal->metaObject()->className()) + " \"" +
                              pModal->windowTitle().toStdString() + "\"";
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            strWhat += ": " + pBox->text().toStdString();
        }
        if (m_seen.empty() && !m_strShot.empty()) {
            QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR "/action_sweep"));
            pModal->grab().save(QString::fromStdString(m_strShot), "PNG");
        }
        m_seen.push_back(strWhat);
        if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->reject();
        } else {
            pModal->close();
        }
    }

    std::string m_strShot;
    std::vector<std::string> m_seen;
    QTimer m_timer;
};

using Footprint = std::map<std::string, std::string>;

std::string Key(EEffect effect, const char* pszAspect) {
    return std::string(EffectName(effect)) + "/" + pszAspect;
}

std::string Rect(const QRect& rect) {
    std::ostringstream text;
    text << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
    return text.str();
}

std::string TreeItemPath(const QTreeWidgetItem* pItem) {
    std::string strPath;
    for (; pItem != nullptr; pItem = pItem->parent()) {
        strPath = pItem->text(0).toStdString() + "/" + strPath;
    }
    return strPath;
}

// Everything of the program a user can see or will find changed, by kind.
Footprint Take(Program& program, const ModalCloser& closer, const QTextBrowser& viewer) {
    Footprint print;
    CMainFrame& frame = program.frame();
    frame.UpdateCommandStates();

    std::string strDialogs;
    for (const std::string& strSeen : closer.Seen()) {
        strDialogs += strSeen + "; ";
    }
    std::multiset<std::string> dialogs;
    std::multiset<std::string> windows;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (!pWidget->isVisible() || qobject_cast<QMenu*>(pWidget) != nullptr) {
            continue;
        }
        const std::string strWindow = std::string(pWidget->metaObject()->className()) + " \"" +
                                      pWidget->windowTitle().toStdString() + "\"";
        // A dialog that stays open is a dialog, and a window too.
        if (qobject_cast<QDialog*>(pWidget) != nullptr) {
            dialogs.insert(strWindow);
        }
        windows.insert(strWindow);
    }
    for (const std::string& strDialog : dialogs) {
        strDialogs += "open " + strDialog + "; ";
    }
    print[Key(EEffect::Dialog, "dialogs")] = strDialogs;
    std::string strWindows;
    for (const std::string& strWindow : windows) {
        strWindows += strWindow + "; ";
    }
    print[Key(EEffect::Window, "windows")] = strWindows;
    print[Key(EEffect::Window, "patch windows")] =
        std::to_string(frame.GetMdiArea()->subWindowList().size());
    print[Key(EEffect::Window, "help viewer")] = viewer.source().toString().toStdString();

    std::string strDocuments;
    for (CZontaraDoc* pDocument : program.run().app().GetDocumentManager().GetDocuments()) {
        strDocuments += pDocument->GetTitle() + " at " + pDocument->GetPathName() +
                        (pDocument->IsModified() ? " modified" : "") +
                        (pDocument->IsPatchLocked() ? " locked" : "");
        std::error_code error;
        const fs::path path = pDocument->GetPathName();
        if (!path.empty() && fs::exists(path, error)) {
            strDocuments +=
                " file " + std::to_string(fs::file_size(path, error)) + " bytes at " +
                std::to_string(fs::last_write_time(path, error).time_since_epoch().count());
        }
        if (CPatchView* pPatch = pDocument->GetPatchView()) {
            CEditingHistory& history = pPatch->GetHistory();
            strDocuments += " objects " + std::to_string(pPatch->GetObjects().size()) +
                            (pPatch->IsPatchProtected() ? " protected" : "") + " undo " +
                            (history.CanUndo() ? history.GetUndoName() : "-") + " redo " +
                            (history.CanRedo() ? history.GetRedoName() : "-");
        }
        strDocuments += "; ";
    }
    print[Key(EEffect::Patch, "documents")] = strDocuments;
    const CPatchEdit& clipboard = CPatchEdit::GetClipboard();
    std::ostringstream clipboardText;
    clipboardText << clipboard.GetCount() << " from " << clipboard.GetSourceView();
    print[Key(EEffect::Patch, "clipboard")] = clipboardText.str();
    // What the patch's state offers: the run commands, Paste after Copy, Undo after an edit.
    std::string strOffered;
    for (QAction* pAction : frame.findChildren<QAction*>()) {
        if (pAction->data().toUInt() != 0 && pAction->isEnabled()) {
            strOffered += std::to_string(pAction->data().toUInt()) + " ";
        }
    }
    print[Key(EEffect::Patch, "offered commands")] = strOffered;

    if (CPatchView* pPatch = program.Patch()) {
        std::string strSelection;
        for (CObjectView* pObject : pPatch->GetSelection()) {
            strSelection += std::to_string(pPatch->IndexOf(pObject)) + " ";
        }
        print[Key(EEffect::View, "selection")] = strSelection;
        print[Key(EEffect::View, "tool")] = std::to_string(pPatch->GetToolMode());
    }
    std::string strBars;
    for (UINT nBar : {kBarMainToolbar, kBarSystemToolbar, kBarDesignToolbar, kBarBlockEditToolbar,
                      kBarObjectEditToolbar, kBarStatusBar, kBarMessageBar, kBarBlockTree}) {
        QWidget* pBar = frame.GetBar(nBar);
        strBars += pBar != nullptr && pBar->isVisible() ? "1" : "0";
    }
    print[Key(EEffect::View, "bars")] = strBars;
    std::string strArrangement;
    for (QMdiSubWindow* pWindow : frame.GetMdiArea()->subWindowList()) {
        strArrangement += Rect(pWindow->geometry()) + (pWindow->isMaximized() ? " max" : "") +
                          (pWindow->isMinimized() ? " min" : "") + "; ";
    }
    print[Key(EEffect::View, "patch window arrangement")] = strArrangement;
    print[Key(EEffect::View, "title")] = frame.windowTitle().toStdString();
    if (auto* pTree = dynamic_cast<CTreeDlgBar*>(frame.GetBlockTreeBar())) {
        const QTreeWidget* pWidget = pTree->GetTree();
        std::ostringstream treeText;
        treeText << TreeItemPath(pWidget->currentItem()) << " first item "
                 << static_cast<const void*>(pWidget->topLevelItem(0));
        print[Key(EEffect::View, "block tree")] = treeText.str();
    }
    print[Key(EEffect::View, "cpu monitor")] = frame.IsCpuMonitorShown() ? "1" : "0";

    print[Key(EEffect::Message, "message bar")] = frame.GetMessageBar()->GetText();
    print[Key(EEffect::Message, "status")] = frame.statusBar()->currentMessage().toStdString();
    return print;
}

std::vector<std::string> Changed(const Footprint& before, const Footprint& after) {
    std::vector<std::string> changed;
    for (const auto& [strKey, strValue] : after) {
        auto it = before.find(strKey);
        if (it == before.end() || it->second != strValue) {
            changed.push_back(strKey + ": \"" + (it == before.end() ? "" : it->second) +
                              "\" -> \"" + strValue + "\"");
        }
    }
    return changed;
}

bool HasKind(const std::vector<std::string>& changed, EEffect effect) {
    const std::string strPrefix = std::string(EffectName(effect)) + "/";
    return std::any_of(changed.begin(), changed.end(), [&](const std::string& strChange) {
        return strChange.starts_with(strPrefix);
    });
}

// ---- The commands -------------------------------------------------------------------------------

struct Row {
    const char* pszName;  // the test's name
    EPlace place;
    UINT nCommand;
    const char* pszObjectName;  // an action without a command, known by its name; else nullptr
    ESetup setup;
    EEffect effect;
    // Not chosen, and why: nullptr for a command that is chosen.
    const char* pszNotChosen = nullptr;
};

constexpr const char* kEndsTheProgram = "ends the program";
constexpr const char* kNeverOffered =
    "disabled on this system: the CPU load figure it shows exists only on the old consumer "
    "systems";

// clang-format off
const Row kRows[] = {
    // File
    {"FileNew", EPlace::Bar, kCmdFileNew, nullptr, ESetup::Open, EEffect::Window},
    {"FileOpen", EPlace::Bar, kCmdFileOpen, nullptr, ESetup::Open, EEffect::Dialog},
    {"FileClose", EPlace::Bar, kCmdFileClose, nullptr, ESetup::Open, EEffect::Window},
    {"FileSave", EPlace::Bar, kCmdFileSave, nullptr, ESetup::Edited, EEffect::Patch},
    {"FileSaveAs", EPlace::Bar, kCmdFileSaveAs, nullptr, ESetup::Open, EEffect::Dialog},
    {"FileSaveAll", EPlace::Bar, kCmdFileSaveAll, nullptr, ESetup::Edited, EEffect::Patch},
    {"FilePrint", EPlace::Bar, kCmdFilePrint, nullptr, ESetup::Open, EEffect::Dialog},
    {"ReloadLibraries", EPlace::Bar, kCmdReloadLibraries, nullptr, ESetup::NoPatch, EEffect::View},
    {"RecentFile", EPlace::Bar, kCmdFileMru1, nullptr, ESetup::TwoWindows, EEffect::View},
    {"AppExit", EPlace::Bar, kCmdAppExit, nullptr, ESetup::Open, EEffect::Window, kEndsTheProgram},
    // Edit
    {"EditUndo", EPlace::Bar, kCmdEditUndo, nullptr, ESetup::Edited, EEffect::Patch},
    {"EditRedo", EPlace::Bar, kCmdEditRedo, nullptr, ESetup::Undone, EEffect::Patch},
    {"EditCut", EPlace::Bar, kCmdEditCut, nullptr, ESetup::Block, EEffect::Patch},
    {"EditCopy", EPlace::Bar, kCmdEditCopy, nullptr, ESetup::Block, EEffect::Patch},
    {"EditPaste", EPlace::Bar, kCmdEditPaste, nullptr, ESetup::Copied, EEffect::Patch},
    {"EditDelete", EPlace::Bar, kCmdEditDelete, nullptr, ESetup::Block, EEffect::Patch},
    {"EditSelectAll", EPlace::Bar, kCmdEditSelectAll, nullptr, ESetup::Open, EEffect::View},
    {"SelectDependingBlocks", EPlace::Bar, kCmdSelectDependingBlocks, nullptr, ESetup::Block,
     EEffect::View},
    {"PatchProtection", EPlace::Bar, kCmdPatchProtection, nullptr, ESetup::Open, EEffect::Dialog},
    {"Options", EPlace::Bar, kCmdOptions, nullptr, ESetup::Open, EEffect::Dialog},
    // View
    {"MainToolbar", EPlace::Bar, kBarMainToolbar, nullptr, ESetup::Open, EEffect::View},
    {"SystemToolbar", EPlace::Bar, kBarSystemToolbar, nullptr, ESetup::Open, EEffect::View},
    {"ToolsToolbar", EPlace::Bar, kBarDesignToolbar, nullptr, ESetup::Open, EEffect::View},
    {"BlockEditToolbar", EPlace::Bar, kBarBlockEditToolbar, nullptr, ESetup::Open, EEffect::View},
    {"ObjectEditToolbar", EPlace::Bar, kBarObjectEditToolbar, nullptr, ESetup::Open,
     EEffect::View},
    {"StatusBar", EPlace::Bar, kBarStatusBar, nullptr, ESetup::Open, EEffect::View},
    {"MessageBar", EPlace::Bar, kBarMessageBar, nullptr, ESetup::Open, EEffect::View},
    {"BlocksTree", EPlace::Bar, kBarBlockTree, nullptr, ESetup::Open, EEffect::View},
    {"BlockInfoDialog", EPlace::Bar, kCmdBlockInfoDialog, nullptr, ESetup::Open, EEffect::Window},
    {"EyeBirdView", EPlace::Bar, kCmdPatchNavigator, nullptr, ESetup::Open, EEffect::Window},
    {"PatchBlocksList", EPlace::Bar, kCmdPatchBlocksList, nullptr, ESetup::Open, EEffect::Window},
    {"CpuMonitor", EPlace::Bar, kCmdToggleCpuMonitor, nullptr, ESetup::Open, EEffect::View,
     kNeverOffered},
    // Patch
    {"LockedMode", EPlace::Bar, kCmdUnlock, nullptr, ESetup::Open, EEffect::Patch},
    {"LockAndStart", EPlace::Bar, kCmdLockAndStart, nullptr, ESetup::Open, EEffect::Patch},
    {"StartPatch", EPlace::Bar, kCmdStart, nullptr, ESetup::Locked, EEffect::Patch},
    {"StopPatch", EPlace::Bar, kCmdStop, nullptr, ESetup::Running, EEffect::Patch},
    {"ShowProfilingInfo", EPlace::Bar, kCmdShowProfilingInfo, nullptr, ESetup::Profiled,
     EEffect::Dialog},
    {"ExportProfilingInfo", EPlace::Bar, kCmdExportProfilingInfo, nullptr, ESetup::Profiled,
     EEffect::Dialog},
    // Tools
    {"ToolSelector", EPlace::Bar, kCmdToolSelector, nullptr, ESetup::OtherTool, EEffect::View},
    {"ToolTextLabel", EPlace::Bar, kCmdToolTextLabel, nullptr, ESetup::Open, EEffect::View},
    {"ToolEdit", EPlace::Bar, kCmdToolEdit, nullptr, ESetup::Open, EEffect::View},
    {"ToolHorizontalSlider", EPlace::Bar, kCmdToolHorizontalSlider, nullptr, ESetup::Open,
     EEffect::View},
    {"ToolVerticalSlider", EPlace::Bar, kCmdToolVerticalSlider, nullptr, ESetup::Open,
     EEffect::View},
    {"ToolCommand", EPlace::Bar, kCmdToolCommand, nullptr, ESetup::Open, EEffect::View},
    {"ToolComboBox", EPlace::Bar, kCmdToolComboBox, nullptr, ESetup::Open, EEffect::View},
    {"ToolCheckBox", EPlace::Bar, kCmdToolCheckBox, nullptr, ESetup::Open, EEffect::View},
    {"NewBlockLibrary", EPlace::Bar, 0, ztr::dialogs::kNewBlockLibraryCommand, ESetup::Open,
     EEffect::Dialog},
    {"FreeFrameRegistrar", EPlace::Bar, 0, ztr::freeframe_registrar::kFreeFrameRegistrarCommand,
     ESetup::Open, EEffect::Dialog},
    // Block
    {"SetParams", EPlace::Bar, kCmdSetParams, nullptr, ESetup::Block, EEffect::Dialog},
    {"SetCustomParams", EPlace::Bar, kCmdSetCustomParams, nullptr, ESetup::CustomBlock,
     EEffect::Dialog},
    {"ParamExportList", EPlace::Bar, kCmdParamExportList, nullptr, ESetup::Block,
     EEffect::Dialog},
    {"SetLabel", EPlace::Bar, kCmdSetLabel, nullptr, ESetup::Block, EEffect::Dialog},
    {"BlockInfo", EPlace::Bar, kCmdBlockInfo, nullptr, ESetup::Block, EEffect::Window},
    {"LocateBlock", EPlace::Bar, kCmdLocateBlock, nullptr, ESetup::Block, EEffect::View},
    {"AboutBlock", EPlace::Bar, kCmdAboutBlock, nullptr, ESetup::Block, EEffect::Dialog},
    {"BlockComment", EPlace::Bar, kCmdBlockComment, nullptr, ESetup::Block, EEffect::Dialog},
    // Object
    {"SetFont", EPlace::Bar, kCmdSetFont, nullptr, ESetup::Label, EEffect::Dialog},
    {"SetText", EPlace::Bar, kCmdSetText, nullptr, ESetup::Label, EEffect::Dialog},
    {"SetBounds", EPlace::Bar, kCmdSetBounds, nullptr, ESetup::Slider, EEffect::Dialog},
    {"SetEvent", EPlace::Bar, kCmdSetEvent, nullptr, ESetup::Command, EEffect::Dialog},
    {"SetItems", EPlace::Bar, kCmdSetItems, nullptr, ESetup::Combo, EEffect::Dialog},
    {"SetColor", EPlace::Bar, kCmdSetColor, nullptr, ESetup::Command, EEffect::Dialog},
    // Window
    {"WindowCascade", EPlace::Bar, kCmdWindowCascade, nullptr, ESetup::TwoWindows, EEffect::View},
    {"WindowTile", EPlace::Bar, kCmdWindowTile, nullptr, ESetup::TwoWindows, EEffect::View},
    {"WindowNext", EPlace::Bar, kCmdWindowNext, nullptr, ESetup::TwoWindows, EEffect::View},
    {"WindowPrevious", EPlace::Bar, kCmdWindowPrevious, nullptr, ESetup::TwoWindows,
     EEffect::View},
    {"WindowListItem", EPlace::Bar, ztr::kFirstWindowListItem, nullptr, ESetup::TwoWindows,
     EEffect::View},
    // Help
    {"Help", EPlace::Bar, kCmdHelp, nullptr, ESetup::Open, EEffect::Window},
    {"AppAbout", EPlace::Bar, kCmdAppAbout, nullptr, ESetup::Open, EEffect::Dialog},
    // The patch window's menu on its empty background
    {"PatchMenuPasteHere", EPlace::PatchMenu, kCmdPasteHere, nullptr, ESetup::Copied,
     EEffect::Patch},
    {"PatchMenuSelectAll", EPlace::PatchMenu, kCmdEditSelectAll, nullptr, ESetup::Open,
     EEffect::View},
    {"PatchMenuLock", EPlace::PatchMenu, kCmdUnlock, nullptr, ESetup::Open, EEffect::Patch},
    {"PatchMenuLockAndStart", EPlace::PatchMenu, kCmdLockAndStart, nullptr, ESetup::Open,
     EEffect::Patch},
    {"PatchMenuPatchProtection", EPlace::PatchMenu, kCmdPatchProtection, nullptr, ESetup::Open,
     EEffect::Dialog},
    {"PatchMenuSystemOptions", EPlace::PatchMenu, kCmdOptions, nullptr, ESetup::Open,
     EEffect::Dialog},
    {"RunMenuUnlock", EPlace::RunMenu, kCmdUnlock, nullptr, ESetup::Running, EEffect::Patch},
    {"RunMenuStartPatch", EPlace::RunMenu, kCmdStart, nullptr, ESetup::Locked, EEffect::Patch},
    {"RunMenuStopPatch", EPlace::RunMenu, kCmdStop, nullptr, ESetup::Running, EEffect::Patch},
    {"SelectionMenuCut", EPlace::SelectionMenu, kCmdEditCut, nullptr, ESetup::Several,
     EEffect::Patch},
    {"SelectionMenuCopy", EPlace::SelectionMenu, kCmdEditCopy, nullptr, ESetup::Several,
     EEffect::Patch},
    {"SelectionMenuDelete", EPlace::SelectionMenu, kCmdEditDelete, nullptr, ESetup::Several,
     EEffect::Patch},
    {"SelectionMenuSelectAll", EPlace::SelectionMenu, kCmdEditSelectAll, nullptr,
     ESetup::Several, EEffect::View},
};
// clang-format on

bool Matches(const Row& row, const Reached& reached) {
    if (row.place != reached.place) {
        return false;
    }
    if (row.pszObjectName != nullptr) {
        return reached.objectName == QString::fromUtf8(row.pszObjectName);
    }
    // The Window menu's list of open windows is one row.
    if (row.nCommand == ztr::kFirstWindowListItem) {
        return reached.nCommand >= ztr::kFirstWindowListItem &&
               reached.nCommand < ztr::kFirstWindowListItem + ztr::kMostWindowListItems;
    }
    return reached.nCommand == row.nCommand;
}

// ---- The patch window's context menus -----------------------------------------------------------

// A point of the patch window over no object.
QPoint EmptyPoint(CZontaraView& view, CPatchView& patch) {
    for (int y = 20; y < view.height() - 20; y += 10) {
        for (int x = 20; x < view.width() - 20; x += 10) {
            const POINT scroll = patch.GetScrollPosition();
            const LONG lx = x + scroll.x;
            const LONG ly = y + scroll.y;
            bool bFree = true;
            for (CObjectView* pObject : patch.GetObjects()) {
                const RECT& rc = pObject->GetBoundingRect();
                if (lx >= rc.left - 10 && lx <= rc.right + 10 && ly >= rc.top - 10 &&
                    ly <= rc.bottom + 10) {
                    bFree = false;
                    break;
                }
            }
            if (bFree) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint(-1, -1);
}

// The centre of a block, in the window.
QPoint BlockPoint(CPatchView& patch) {
    const std::vector<CBlockView*> blocks = Blocks(patch);
    if (blocks.empty()) {
        return QPoint(-1, -1);
    }
    const RECT& rc = blocks.front()->GetBoundingRect();
    const POINT scroll = patch.GetScrollPosition();
    return QPoint((rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 - scroll.y);
}

// The context menu a right click at the point opens, as the user's mouse opens it; NULL when none
// shows.
QMenu* RightClick(CZontaraView& view, QPoint point) {
    QMenu* pBefore = view.GetLastMenu();
    QTest::mouseMove(&view, point);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, point);
    if (!PumpUntil([&] {
            QMenu* pMenu = view.GetLastMenu();
            return pMenu != nullptr && pMenu != pBefore && pMenu->isVisible();
        })) {
        return nullptr;
    }
    return view.GetLastMenu();
}

QMenu* OpenContextMenu(Program& program, EPlace place) {
    CZontaraView* pView = program.View();
    CPatchView* pPatch = program.Patch();
    if (pView == nullptr || pPatch == nullptr) {
        return nullptr;
    }
    pView->setFocus();
    const QPoint point =
        place == EPlace::SelectionMenu ? BlockPoint(*pPatch) : EmptyPoint(*pView, *pPatch);
    return point.x() < 0 ? nullptr : RightClick(*pView, point);
}

std::vector<Reached> CollectContextMenu(Program& program, EPlace place) {
    std::vector<Reached> out;
    if (QMenu* pMenu = OpenContextMenu(program, place)) {
        CollectMenu(*pMenu, place, out);
        pMenu->close();
        mwtest::Pump();
    }
    return out;
}

// ---- Names and keys -----------------------------------------------------------------------------

// Where a key of the action works: the shown widgets that hold it, each narrowed to the patch
// window it lies in (Qt gives a key of a patch window only to the window that has the focus); a
// menu holds its actions' keys where the menu itself is held (the menu bar).
void KeyScopes(const QObject& holder, std::vector<const QWidget*>& scopes, int nDepth = 0) {
    const auto* pWidget = qobject_cast<const QWidget*>(&holder);
    if (pWidget == nullptr || nDepth > 8) {
        return;
    }
    if (const auto* pMenu = qobject_cast<const QMenu*>(pWidget)) {
        for (const QObject* pOuter : pMenu->menuAction()->associatedObjects()) {
            KeyScopes(*pOuter, scopes, nDepth + 1);
        }
        return;
    }
    if (!pWidget->isVisible()) {
        return;
    }
    const QWidget* pScope = pWidget;
    while (pScope != nullptr && pScope->windowType() != Qt::SubWindow && !pScope->isWindow()) {
        pScope = pScope->parentWidget();
    }
    scopes.push_back(pScope != nullptr ? pScope : pWidget->window());
}

std::vector<const QWidget*> KeyScopes(const QAction& action) {
    std::vector<const QWidget*> scopes;
    for (const QObject* pHolder : action.associatedObjects()) {
        KeyScopes(*pHolder, scopes);
    }
    return scopes;
}

bool Overlap(const std::vector<const QWidget*>& first, const std::vector<const QWidget*>& second) {
    for (const QWidget* pFirst : first) {
        for (const QWidget* pSecond : second) {
            if (pFirst == pSecond || pFirst->isAncestorOf(pSecond) ||
                pSecond->isAncestorOf(pFirst)) {
                return true;
            }
        }
    }
    return false;
}

// Every reachable action has an object name; no two enabled actions of the window share a key
// where both keys work.
void CheckNamesAndKeys(CMainFrame& frame, const std::vector<Reached>& reached,
                       const std::string& strState) {
    SCOPED_TRACE(strState);
    for (const Reached& item : reached) {
        EXPECT_FALSE(item.objectName.isEmpty()) << Describe(item) << " has no name";
    }
    std::multimap<QString, QAction*> byKey;
    for (QAction* pAction : frame.findChildren<QAction*>()) {
        if (!pAction->isEnabled()) {
            continue;
        }
        for (const QKeySequence& key : pAction->shortcuts()) {
            const auto [first, last] = byKey.equal_range(key.toString());
            for (auto it = first; it != last; ++it) {
                EXPECT_FALSE(it->second != pAction &&
                             Overlap(KeyScopes(*it->second), KeyScopes(*pAction)))
                    << key.toString().toStdString() << " is the key of both \""
                    << it->second->text().toStdString() << "\" and \""
                    << pAction->text().toStdString() << "\"";
            }
            byKey.emplace(key.toString(), pAction);
        }
    }
}

// Every action reached is one of the table's rows, and every row's action is reached.
void CheckCovered(const std::vector<Reached>& reached, std::set<const Row*>& found) {
    for (const Reached& item : reached) {
        const auto* pRow = std::find_if(std::begin(kRows), std::end(kRows),
                                        [&](const Row& row) { return Matches(row, item); });
        if (pRow == std::end(kRows)) {
            ADD_FAILURE() << Describe(item) << " has no row in the table";
            continue;
        }
        found.insert(pRow);
    }
}

TEST(ActionSweep, EveryActionIsNamedAndNoTwoEnabledActionsShareAKey) {
    std::set<const Row*> found;
    {
        Program program;
        ASSERT_TRUE(program.Start());
        std::vector<Reached> reached;
        for (EPlace place : {EPlace::PatchMenu, EPlace::SelectionMenu}) {
            if (place == EPlace::SelectionMenu) {
                ASSERT_TRUE(Prepare(program, ESetup::Several));
            }
            const std::vector<Reached> menu = CollectContextMenu(program, place);
            EXPECT_FALSE(menu.empty()) << PlaceName(place) << " did not open";
            reached.insert(reached.end(), menu.begin(), menu.end());
        }
        // A second window, so that the Window menu lists the open windows; then the example's
        // window comes back to the front.
        ASSERT_TRUE(Prepare(program, ESetup::TwoWindows));
        const std::vector<Reached> bars = CollectBars(program.frame());
        reached.insert(reached.end(), bars.begin(), bars.end());
        ASSERT_TRUE(program.Choose(kCmdWindowNext));
        ASSERT_EQ(program.Document()->GetTitle(), kExample);
        CheckNamesAndKeys(program.frame(), reached, "a patch open");
        CheckCovered(reached, found);

        ASSERT_TRUE(Prepare(program, ESetup::Running));
        reached = CollectBars(program.frame());
        const std::vector<Reached> menu = CollectContextMenu(program, EPlace::RunMenu);
        EXPECT_FALSE(menu.empty()) << PlaceName(EPlace::RunMenu) << " did not open";
        reached.insert(reached.end(), menu.begin(), menu.end());
        CheckNamesAndKeys(program.frame(), reached, "the patch running");
        CheckCovered(reached, found);
        ASSERT_TRUE(Unlocked(program));
    }
    {
        Program program;
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(Prepare(program, ESetup::NoPatch));
        const std::vector<Reached> reached = CollectBars(program.frame());
        CheckNamesAndKeys(program.frame(), reached, "no patch open");
        CheckCovered(reached, found);
    }
    for (const Row& row : kRows) {
        EXPECT_TRUE(found.count(&row) == 1) << row.pszName << " is reached nowhere";
    }
}

// ---- Choosing each command ----------------------------------------------------------------------

void PrintTo(const Row& row, std::ostream* pOut) {
    *pOut << row.pszName;
}

class EveryCommand : public ::testing::TestWithParam<Row> {};

// The action of the row as a user reaches it now; for a context menu, the menu is open.
QAction* ReachRow(Program& program, const Row& row, QMenu*& pMenu) {
    pMenu = nullptr;
    std::vector<Reached> reached;
    if (row.place == EPlace::Bar) {
        reached = CollectBars(program.frame());
    } else {
        pMenu = OpenContextMenu(program, row.place);
        if (pMenu == nullptr) {
            return nullptr;
        }
        CollectMenu(*pMenu, row.place, reached);
    }
    for (const Reached& item : reached) {
        if (Matches(row, item)) {
            return item.pAction;
        }
    }
    return nullptr;
}

TEST_P(EveryCommand, DoesSomethingVisible) {
    const Row& row = GetParam();
    Program program;
    ASSERT_TRUE(program.Start());
    {
        // What the way there asks (the profile of a run at its unlock) is answered.
        ModalCloser setupCloser;
        ASSERT_TRUE(Prepare(program, row.setup)) << "the state the command is meant for";
    }
    QMenu* pMenu = nullptr;
    QAction* pAction = ReachRow(program, row, pMenu);
    ASSERT_NE(pAction, nullptr) << row.pszName << " is not in its " << PlaceName(row.place);
    if (row.pszNotChosen != nullptr) {
        // Named and reached, but left alone: why is the row's reason.
        if (row.pszNotChosen == kNeverOffered) {
            EXPECT_FALSE(pAction->isEnabled());
        }
        if (pMenu != nullptr) {
            pMenu->close();
        }
        RecordProperty("not_chosen", row.pszNotChosen);
        return;
    }
    ASSERT_TRUE(pAction->isEnabled()) << row.pszName << " is not offered";

    QTextBrowser viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "setSource");
    ModalCloser closer(std::string(ZTR_SCREENSHOT_DIR "/action_sweep/") + row.pszName + ".png");
    const Footprint before = Take(program, closer, viewer);
    QWidgetList shownBefore;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible()) {
            shownBefore.append(pWidget);
        }
    }
    if (pMenu != nullptr) {
        // Clicked as a user clicks it: the menu closes and the item's command runs.
        QTest::mouseClick(pMenu, Qt::LeftButton, Qt::NoModifier,
                          pMenu->actionGeometry(pAction).center());
    } else {
        pAction->trigger();
    }
    std::vector<std::string> changed;
    const bool bSeen = PumpUntil([&] {
        changed = Changed(before, Take(program, closer, viewer));
        return HasKind(changed, row.effect);
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    std::string strChanged;
    for (const std::string& strChange : changed) {
        strChanged += "\n  " + strChange;
    }
    EXPECT_TRUE(bSeen) << row.pszName << " showed no " << EffectName(row.effect)
                       << " effect; what changed:"
                       << (strChanged.empty() ? " nothing" : strChanged);
    RecordProperty("changed", strChanged);
    // The windows it opened and left open, for a reviewer.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible() && qobject_cast<QMenu*>(pWidget) == nullptr &&
            !shownBefore.contains(pWidget)) {
            pWidget->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/action_sweep/%1-%2.png")
                                     .arg(QString::fromUtf8(row.pszName))
                                     .arg(QString::fromUtf8(pWidget->metaObject()->className())),
                                 "PNG");
        }
    }
    // A run the command started ends before the program does.
    if (CZontaraDoc* pDocument = program.Document(); pDocument != nullptr) {
        PumpUntil([pDocument] { return !pDocument->IsChangeInProgress(); });
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EveryCommand, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.pszName);
                         });

}  // namespace
