#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/new_window_placer.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "platform/profile.h"
#include "zontara/app/shell/command_icons.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/dyn_dialog_bar.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/recent_file_list.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/status_bar.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kBlockTreeSection = "BlocksTreeDlgBar";
constexpr const char* kBlockTreeTitle = "Blocks Tree";
constexpr const char* kMessageBarTitle = "Message";

constexpr Qt::ToolBarAreas kSideToolbarAreas =
    Qt::LeftToolBarArea | Qt::TopToolBarArea | Qt::RightToolBarArea;

QString BarObjectName(UINT nBarId) {
    return QStringLiteral("Bar%1").arg(nBarId);
}

QString CommandObjectName(UINT nCommand) {
    return QString::fromLatin1(kCommandObjectNamePrefix) + QString::number(nCommand);
}

}  // namespace

CMainFrame::CMainFrame(IMainFrameHost& host, QWidget* pParent)
    : QMainWindow(pParent), m_host(host), m_registration(this), m_pMdiArea(new QMdiArea(this)) {
    setCentralWidget(m_pMdiArea);
    new CNewWindowPlacer(this);
}

// The tray icon and its menu have no parent widget. The tool windows go before the frame's own
// members do, so that their going no longer reports back to a frame half gone.
CMainFrame::~CMainFrame() {
    delete m_pTrayIcon;
    delete m_pTrayMenu;
    for (CToolWindowSlot& slot : m_toolWindows) {
        if (QWidget* pWindow = slot.pWindow.data()) {
            disconnect(pWindow, nullptr, this, nullptr);
            delete pWindow;
        }
    }
}

QAction* CMainFrame::AddCommand(UINT nCommand, const QString& text) {
    if (QAction* pExisting = FindCommand(nCommand)) {
        return pExisting;
    }
    auto* pAction = new QAction(text, this);
    pAction->setObjectName(CommandObjectName(nCommand));
    pAction->setData(nCommand);
    // Disabled until the idle update finds a link of the chain that offers it.
    pAction->setEnabled(false);
    connect(pAction, &QAction::triggered, this, [this, nCommand] {
        RouteCommand(nCommand);
        UpdateCommandStates();
    });
    m_commands[nCommand] = pAction;
    return pAction;
}

QAction* CMainFrame::FindCommand(UINT nCommand) const {
    auto it = m_commands.find(nCommand);
    return it == m_commands.end() ? nullptr : it->second;
}

BOOL CMainFrame::ExecuteCommand(UINT nCommand) {
    QAction* pAction = FindCommand(nCommand);
    if (pAction == nullptr) {
        return FALSE;
    }
    UpdateAction(pAction);
    if (!pAction->isEnabled()) {
        return FALSE;
    }
    pAction->trigger();
    return TRUE;
}

QToolBar* CMainFrame::CreateToolbar(UINT nBarId, const char* pszTitle, Qt::ToolBarAreas areas) {
    auto* pToolbar = new QToolBar(QString::fromUtf8(pszTitle), this);
    pToolbar->setObjectName(BarObjectName(nBarId));
    pToolbar->setAllowedAreas(areas);
    pToolbar->toggleViewAction()->setData(nBarId);
    pToolbar->toggleViewAction()->setObjectName(CommandObjectName(nBarId));
    m_commands[nBarId] = pToolbar->toggleViewAction();
    return pToolbar;
}

void CMainFrame::CreateCommands() {
    QAction* pStatusBar = new QAction(tr("Status Bar"), this);
    pStatusBar->setData(kBarStatusBar);
    pStatusBar->setObjectName(CommandObjectName(kBarStatusBar));
    pStatusBar->setCheckable(true);
    pStatusBar->setChecked(true);
    connect(pStatusBar, &QAction::toggled, this,
            [this](bool bShow) { m_pStatusBar->setVisible(bShow); });
    m_commands[kBarStatusBar] = pStatusBar;
}

BOOL CMainFrame::Create() {
    CreateCommands();

    // Toolbars are hidden until the saved bar state or the View menu shows them.
    QToolBar* pMain = CreateToolbar(kBarMainToolbar, "Main", Qt::AllToolBarAreas);
    QToolBar* pSystem = CreateToolbar(kBarSystemToolbar, "System", Qt::AllToolBarAreas);
    QToolBar* pDesign = CreateToolbar(kBarDesignToolbar, "Tools", kSideToolbarAreas);
    QToolBar* pBlockEdit = CreateToolbar(kBarBlockEditToolbar, "Block Edit", kSideToolbarAreas);
    QToolBar* pObjectEdit = CreateToolbar(kBarObjectEditToolbar, "Object Edit", kSideToolbarAreas);
    m_toolbars = {pMain, pSystem, pDesign, pBlockEdit, pObjectEdit};

    m_pMessageBar = new CMessageBar(this);
    m_pMessageBar->setObjectName(BarObjectName(kBarMessageBar));
    m_pMessageBar->setWindowTitle(QString::fromUtf8(kMessageBarTitle));
    m_pMessageBar->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_pBlockTreeBar = CreateBlockTreeBar();
    if (m_pBlockTreeBar == nullptr) {
        return FALSE;
    }
    m_pBlockTreeBar->setObjectName(BarObjectName(kBarBlockTree));
    m_pBlockTreeBar->setWindowTitle(QString::fromUtf8(kBlockTreeTitle));
    m_pBlockTreeBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    for (auto [nBarId, pBar] : {std::pair<UINT, QDockWidget*>{kBarMessageBar, m_pMessageBar},
                                {kBarBlockTree, m_pBlockTreeBar}}) {
        pBar->toggleViewAction()->setData(nBarId);
        pBar->toggleViewAction()->setObjectName(CommandObjectName(nBarId));
        m_commands[nBarId] = pBar->toggleViewAction();
    }

    m_bShowCpuMonitor = ztr::GetProfileInt(kSection, kEntryShowCpuMonitor, 1) != 0;
    m_pStatusBar = new ZtrStatusBar(this);
    m_pStatusBar->setObjectName(BarObjectName(kBarStatusBar));
    setStatusBar(m_pStatusBar);
    SetupStatusPanes(m_bShowCpuMonitor);
    m_pStatusBar->SetProfilingSource([this] { return m_host.IsProfilingEnabled(); });

    CreateMenus();
    if (CRecentFileList* pRecentFiles = m_host.GetRecentFileList()) {
        m_pRecentFileCommands = std::make_unique<CRecentFileCommands>(*this, m_host, *pRecentFiles);
        AddCommandHandler(m_pRecentFileCommands.get());
    }
    ShellToolWindows::AddCommands(*this);
    FillToolbars();

    // The toolbars of the top row follow each other left to right.
    for (QToolBar* pToolbar : {pMain, pSystem, pBlockEdit, pObjectEdit}) {
        addToolBar(Qt::TopToolBarArea, pToolbar);
    }
    addToolBar(Qt::RightToolBarArea, pDesign);
    addDockWidget(Qt::BottomDockWidgetArea, m_pMessageBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_pBlockTreeBar);
    for (QToolBar* pToolbar : m_toolbars) {
        pToolbar->hide();
    }
    m_pMessageBar->hide();
    m_pBlockTreeBar->hide();

    if (!m_host.IsHidden()) {
        RestorePlacement();
    }
    std::vector<BYTE> barState;
    if (ztr::GetProfileBinary(kSection, kEntryBarState, barState)) {
        restoreState(QByteArray(reinterpret_cast<const char*>(barState.data()),
                                static_cast<qsizetype>(barState.size())));
    } else {
        ShowDefaultBars();
    }
    m_pMessageBar->Initialize();

    ReopenToolWindows();
    CreateTrayIcon();
    ShowTrayIcon(m_host.IsHidden() || m_host.IsTrayIconVisible());
    if (m_host.IsHidden()) {
        ShowHiddenStartBalloon();
    }
    // Every window of the program carries its icon: the frame, the patch windows, the dialogs.
    QApplication::setWindowIcon(ztr::ProgramIcon());
    setWindowIcon(ztr::ProgramIcon());

    UpdateCommandStates();
    // Qt has no idle-time update of its own: the actions follow the chain on a short timer.
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    // A patch window that comes forward brings its menu at once; the documents learn of the
    // activation from the same signal, so the update waits for them.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { UpdateCommandStates(); }, Qt::QueuedConnection);
    });
    m_idleTimer.start(kIdleUpdateMs);
    m_bCreated = true;
    return TRUE;
}

void CMainFrame::ShowDefaultBars() {
    // A user's first start: the message bar, the block tree the blocks are taken from and every
    // tool bar are in view.
    for (QToolBar* pToolbar : m_toolbars) {
        pToolbar->show();
    }
    m_pMessageBar->show();
    m_pBlockTreeBar->show();
}

CDynDialogBar* CMainFrame::CreateBlockTreeBar() {
    return ShellToolWindows::CreateBlockTreeBar(*this, kBlockTreeSection);
}

void CMainFrame::SetupStatusPanes(bool bShowCpuMonitor) {
    m_pStatusBar->SetupPanes(bShowCpuMonitor);
}

QWidget* CMainFrame::GetBar(UINT nBarId) const {
    switch (nBarId) {
        case kBarMainToolbar:
            return m_toolbars[0];
        case kBarSystemToolbar:
            return m_toolbars[1];
        case kBarDesignToolbar:
            return m_toolbars[2];
        case kBarBlockEditToolbar:
            return m_toolbars[3];
        case kBarObjectEditToolbar:
            return m_toolbars[4];
        case kBarMessageBar:
            return m_pMessageBar;
        case kBarBlockTree:
            return m_pBlockTreeBar;
        case kBarStatusBar:
            return m_pStatusBar;
        default:
            return nullptr;
    }
}

void CMainFrame::EnableToolbarToolTips(bool bEnable) {
    m_bToolTips = bEnable;
    for (QToolBar* pToolbar : m_toolbars) {
        if (pToolbar == nullptr) {
            continue;
        }
        for (QToolButton* pButton : pToolbar->findChildren<QToolButton*>()) {
            // Installing twice would filter once anyway; removing first keeps one filter.
            pButton->removeEventFilter(this);
            if (!bEnable) {
                pButton->installEventFilter(this);
            }
        }
    }
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (!m_bToolTips && pEvent->type() == QEvent::ToolTip) {
        return true;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

QMenu* CMainFrame::createPopupMenu() {
    if (m_pViewMenu != nullptr) {
        // Qt deletes the menu it gets from here once shown; the View menu lives on, so a copy
        // of its actions is handed out.
        auto* pMenu = new QMenu(this);
        pMenu->addActions(m_pViewMenu->actions());
        return pMenu;
    }
    return QMainWindow::createPopupMenu();
}

bool CMainFrame::event(QEvent* pEvent) {
    if (auto* pMessage = ztr::MessageEvent::From(pEvent)) {
        pMessage->SetResult(OnMessage(pMessage->Message(), pMessage->WParam(), pMessage->LParam()));
        return true;
    }
    return QMainWindow::event(pEvent);
}

LRESULT CMainFrame::OnMessage(UINT nMessage, WPARAM wParam, LPARAM /*lParam*/) {
    const auto* pszPath = reinterpret_cast<const char*>(wParam);
    switch (nMessage) {
        case kMsgRemoteOpen:
            m_host.CompleteRemoteRequest(
                pszPath != nullptr && m_host.OpenDocumentFile(pszPath) ? S_OK : E_FAIL);
            return 0;
        case kMsgRemoteOpenOrClose: {
            HRESULT hr = S_OK;
            if (pszPath != nullptr) {
                hr = m_host.OpenDocumentFile(pszPath) ? S_OK : E_FAIL;
            } else {
                m_host.CloseActiveDocument();
            }
            m_host.CompleteRemoteRequest(hr);
            return 0;
        }
        case kMsgCommand:
            ExecuteCommand(static_cast<UINT>(wParam & 0xFFFFu));
            return 0;
        default:
            return 0;
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    m_host.SetClosing();
    if (!m_host.IsHidden()) {
        SaveOnClose();
    }
    QMainWindow::closeEvent(pEvent);
}
