// The frame's menus and tool bar buttons, built from tables of command identifiers. The menus of
// the frame (no patch window active) and of a patch share one action per command, so a command
// keeps its enabling, check mark and shortcut wherever it appears.
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <span>

#include "registrar_dialogs.h"
#include "zontara/app/dialogs/block_library_wizard.h"
#include "zontara/app/shell/alt_accelerators.h"
#include "zontara/app/shell/command_icons.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/window_list_menu.h"

ZTR_SOURCE_VERSION()

namespace {

// A menu item; a zero command is a separator.
struct CMenuItem {
    UINT nCommand;
    const char* pszText;
    const char* pszShortcut;
};

struct CMenuTable {
    const char* pszTitle;
    std::span<const CMenuItem> items;
};

constexpr CMenuItem kSeparator{0, nullptr, nullptr};
// The recent-file list's places; their texts follow the list.
constexpr CMenuItem kRecentFile1{kCmdFileMru1, "Recent File", nullptr};
constexpr CMenuItem kRecentFile2{kCmdFileMru1 + 1, "Recent File", nullptr};
constexpr CMenuItem kRecentFile3{kCmdFileMru1 + 2, "Recent File", nullptr};
constexpr CMenuItem kRecentFile4{kCmdFileMru1 + 3, "Recent File", nullptr};

constexpr CMenuItem kFrameFile[] = {
    {kCmdFileNew, "&New", "Ctrl+N"},
    {kCmdFileOpen, "&Open...", "Ctrl+O"},
    kSeparator,
    {kCmdFileSaveAll, "Save A&ll", nullptr},
    kSeparator,
    {kCmdReloadLibraries, "&Reload Libraries", nullptr},
    kSeparator,
    kRecentFile1,
    kRecentFile2,
    kRecentFile3,
    kRecentFile4,
    kSeparator,
    {kCmdAppExit, "E&xit", "Ctrl+Q"},
};

constexpr CMenuItem kPatchFile[] = {
    {kCmdFileNew, "&New", "Ctrl+N"},
    {kCmdFileOpen, "&Open...", "Ctrl+O"},
    {kCmdFileClose, "&Close", "Ctrl+W"},
    kSeparator,
    {kCmdFileSave, "&Save", "Ctrl+S"},
    {kCmdFileSaveAs, "Save &As...", nullptr},
    {kCmdFileSaveAll, "Save A&ll", nullptr},
    kSeparator,
    {kCmdFilePrint, "&Print...", "Ctrl+P"},
    kSeparator,
    {kCmdReloadLibraries, "&Reload Libraries", nullptr},
    kSeparator,
    kRecentFile1,
    kRecentFile2,
    kRecentFile3,
    kRecentFile4,
    kSeparator,
    {kCmdAppExit, "E&xit", "Ctrl+Q"},
};

constexpr CMenuItem kPatchEdit[] = {
    {kCmdEditUndo, "&Undo", "Ctrl+Z"},
    {kCmdEditRedo, "&Redo", "Ctrl+Y"},
    kSeparator,
    {kCmdEditCut, "Cu&t", "Ctrl+X"},
    {kCmdEditCopy, "&Copy", "Ctrl+C"},
    {kCmdEditPaste, "&Paste", "Ctrl+V"},
    {kCmdEditDelete, "&Delete", "Del"},
    kSeparator,
    {kCmdEditSelectAll, "Select &All", "Ctrl+A"},
    {kCmdSelectDependingBlocks, "Select D&epending Blocks", "Ctrl+D"},
    kSeparator,
    {kCmdPatchProtection, "Patch P&rotection...", nullptr},
    {kCmdOptions, "&Options...", nullptr},
};

constexpr CMenuItem kView[] = {
    {kBarMainToolbar, "&Main Toolbar", nullptr},
    {kBarSystemToolbar, "S&ystem Toolbar", nullptr},
    {kBarDesignToolbar, "&Tools Toolbar", nullptr},
    {kBarBlockEditToolbar, "&Block Edit Toolbar", nullptr},
    {kBarObjectEditToolbar, "&Object Edit Toolbar", nullptr},
    {kBarStatusBar, "&Status Bar", nullptr},
    {kBarMessageBar, "M&essage Bar", nullptr},
    {kBarBlockTree, "Blocks T&ree", nullptr},
    kSeparator,
    {kCmdBlockInfoDialog, "Block &Info Dialog", nullptr},
    {kCmdPatchNavigator, "&EyeBird View", nullptr},
    {kCmdPatchBlocksList, "Patch Bloc&ks List", nullptr},
    kSeparator,
    {kCmdToggleCpuMonitor, "&CPU Monitor", nullptr},
};

constexpr CMenuItem kFrameTools[] = {
    {kCmdOptions, "&Options...", nullptr},
};

constexpr CMenuItem kPatchRun[] = {
    {kCmdUnlock, "&Locked Mode", "Alt+L"},
    {kCmdLockAndStart, "Lock and St&art", "Alt+K"},
    {kCmdStart, "&Start Patch", "Alt+S"},
    {kCmdStop, "S&top Patch", "Alt+T"},
    kSeparator,
    {kCmdShowProfilingInfo, "Show &Profiling Info...", nullptr},
    {kCmdExportProfilingInfo, "&Export Profiling Info...", nullptr},
};

constexpr CMenuItem kPatchTools[] = {
    {kCmdToolSelector, "&Selector", nullptr},
    kSeparator,
    {kCmdToolTextLabel, "Text &Label", nullptr},
    {kCmdToolEdit, "&Edit", nullptr},
    {kCmdToolHorizontalSlider, "&Horizontal Slider", nullptr},
    {kCmdToolVerticalSlider, "&Vertical Slider", nullptr},
    {kCmdToolCommand, "&Command", nullptr},
    {kCmdToolComboBox, "C&omboBox", nullptr},
    {kCmdToolCheckBox, "Chec&kBox", nullptr},
};

constexpr CMenuItem kPatchBlock[] = {
    {kCmdSetParams, "Set &Params...", nullptr},
    {kCmdSetCustomParams, "Set &Custom Params...", nullptr},
    {kCmdParamExportList, "Param &Export List...", nullptr},
    {kCmdSetLabel, "Set &Label...", nullptr},
    kSeparator,
    {kCmdBlockInfo, "Block &Info", nullptr},
    {kCmdLocateBlock, "L&ocate Block", nullptr},
    {kCmdAboutBlock, "&About Block...", nullptr},
    {kCmdBlockComment, "Co&mment...", nullptr},
};

constexpr CMenuItem kPatchObject[] = {
    {kCmdSetFont, "Set &Font...", nullptr},     {kCmdSetText, "Set &Text...", nullptr},
    {kCmdSetBounds, "Set &Bounds...", nullptr}, {kCmdSetEvent, "Set &Event...", nullptr},
    {kCmdSetItems, "Set &Items...", nullptr},   {kCmdSetColor, "Set &Color...", nullptr},
};

constexpr CMenuItem kPatchWindow[] = {
    {kCmdWindowCascade, "&Cascade", nullptr},
    {kCmdWindowTile, "&Tile", nullptr},
    kSeparator,
    {kCmdWindowNext, "&Next Window", "Ctrl+F6"},
    {kCmdWindowPrevious, "&Previous Window", "Ctrl+Shift+F6"},
};

constexpr CMenuItem kHelp[] = {
    {kCmdHelp, "&Help", "F1"},
    kSeparator,
    {kCmdAppAbout, "&About Zontara...", nullptr},
};

constexpr CMenuTable kFrameMenu[] = {
    {"&File", kFrameFile},
    {"&View", kView},
    {"&Tools", kFrameTools},
    {"&Help", kHelp},
};

// "&View" is the third menu: a right click on a bar pops it up. "&Window", the eighth, lists the
// open patch windows.
constexpr CMenuTable kPatchMenu[] = {
    {"&File", kPatchFile},     {"&Edit", kPatchEdit},     {"&View", kView},
    {"&Patch", kPatchRun},     {"&Tools", kPatchTools},   {"&Block", kPatchBlock},
    {"&Object", kPatchObject}, {"&Window", kPatchWindow}, {"&Help", kHelp},
};

// The tool bars' buttons; zero is a separator.
constexpr UINT kMainButtons[] = {kCmdFileNew,   kCmdFileOpen,
                                 kCmdFileSave,  0,
                                 kCmdEditCut,   kCmdEditCopy,
                                 kCmdEditPaste, 0,
                                 kCmdFilePrint, 0,
                                 kCmdAppAbout};
constexpr UINT kSystemButtons[] = {kCmdLockAndStart,    kCmdUnlock, kCmdStart, kCmdStop, 0,
                                   kCmdPatchProtection, kCmdOptions};
constexpr UINT kDesignButtons[] = {
    kCmdToolSelector,       kCmdToolTextLabel, kCmdToolEdit,     kCmdToolHorizontalSlider,
    kCmdToolVerticalSlider, kCmdToolCommand,   kCmdToolComboBox, kCmdToolCheckBox};
constexpr UINT kBlockEditButtons[] = {kCmdSetParams, kCmdSetCustomParams, kCmdParamExportList,
                                      kCmdSetLabel,  kCmdLocateBlock,     kCmdBlockInfo};
constexpr UINT kObjectEditButtons[] = {kCmdSetText,  kCmdSetFont,  kCmdSetBounds,
                                       kCmdSetEvent, kCmdSetItems, kCmdSetColor};

// The commands whose items carry a check mark.
bool IsCheckable(UINT nCommand) {
    switch (nCommand) {
        case kCmdUnlock:
        case kCmdPatchProtection:
        case kCmdToggleCpuMonitor:
        case kCmdBlockInfoDialog:
        case kCmdPatchNavigator:
        case kCmdPatchBlocksList:
        case kCmdToolSelector:
        case kCmdToolTextLabel:
        case kCmdToolEdit:
        case kCmdToolHorizontalSlider:
        case kCmdToolVerticalSlider:
        case kCmdToolCommand:
        case kCmdToolComboBox:
        case kCmdToolCheckBox:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CMainFrame::CreateMenus() {
    m_pAltAccelerators = new CAltAccelerators(
        *this, [this](QAction* pAction) { ExecuteCommand(pAction->data().toUInt()); });
    auto build = [this](std::span<const CMenuTable> tables, std::vector<QMenu*>& menus) {
        for (const CMenuTable& table : tables) {
            auto* pMenu = new QMenu(QString::fromUtf8(table.pszTitle), this);
            for (const CMenuItem& item : table.items) {
                if (item.nCommand == 0) {
                    pMenu->addSeparator();
                    continue;
                }
                QAction* pAction = FindCommand(item.nCommand);
                if (pAction == nullptr) {
                    pAction = AddCommand(item.nCommand, QString::fromUtf8(item.pszText));
                } else {
                    pAction->setText(QString::fromUtf8(item.pszText));
                }
                if (item.pszShortcut != nullptr) {
                    pAction->setShortcut(QKeySequence(QString::fromUtf8(item.pszShortcut)));
                    m_pAltAccelerators->Add(pAction);
                }
                pMenu->addAction(pAction);
            }
            // The items' states are brought up to date as the menu opens, as the idle update
            // would a moment later.
            connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] {
                for (QAction* pAction : pMenu->actions()) {
                    UpdateAction(pAction);
                }
            });
            menus.push_back(pMenu);
        }
    };
    build(kFrameMenu, m_frameMenus);
    build(kPatchMenu, m_patchMenus);
    ztr::dialogs::AddBlockLibraryWizardCommand(*this, m_frameMenus, m_patchMenus);
    ztr::freeframe_registrar::AddFreeFrameRegistrarCommand(*this, m_frameMenus, m_patchMenus);
    // The View menu of the patch menu is the one a right click on a bar shows.
    SetViewMenu(m_patchMenus[2]);
    ztr::FollowOpenWindows(*m_patchMenus[7], *m_pMdiArea);
    for (const auto& [nCommand, pAction] : m_commands) {
        // Shortcuts work wherever the focus is in the frame, whichever menu is shown.
        addAction(pAction);
        if (IsCheckable(nCommand)) {
            pAction->setCheckable(true);
        }
        if (pAction->icon().isNull()) {
            const QIcon icon = ztr::CommandIcon(nCommand);
            if (!icon.isNull()) {
                pAction->setIcon(icon);
            }
        }
    }
    ShowMenu(false);
}

void CMainFrame::FillToolbars() {
    const std::span<const UINT> buttons[] = {kMainButtons, kSystemButtons, kDesignButtons,
                                             kBlockEditButtons, kObjectEditButtons};
    for (std::size_t i = 0; i < m_toolbars.size(); ++i) {
        for (UINT nCommand : buttons[i]) {
            if (nCommand == 0) {
                m_toolbars[i]->addSeparator();
            } else if (QAction* pAction = FindCommand(nCommand)) {
                m_toolbars[i]->addAction(pAction);
            }
        }
    }
}

void CMainFrame::ShowMenu(bool bPatchMenu) {
    QMenuBar* pBar = menuBar();
    if (!pBar->actions().isEmpty() && bPatchMenu == m_bPatchMenu) {
        return;
    }
    m_bPatchMenu = bPatchMenu;
    pBar->clear();
    for (QMenu* pMenu : bPatchMenu ? m_patchMenus : m_frameMenus) {
        pBar->addMenu(pMenu);
    }
}

QMenu* CMainFrame::GetMenu(const QString& title) const {
    for (QMenu* pMenu : m_bPatchMenu ? m_patchMenus : m_frameMenus) {
        if (pMenu->title() == title) {
            return pMenu;
        }
    }
    return nullptr;
}
