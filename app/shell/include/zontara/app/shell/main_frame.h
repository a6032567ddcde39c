// The main window of the program: an MDI frame holding the patch windows, five toolbars, the
// message bar, the block tree bar and the status bar, three modeless tool windows created on
// demand, and the tray icon. It restores and saves its placement and its bars' state in the
// profile's Settings section, carries out the remote-control requests to open or close a patch,
// and decides what is saved when it closes.
//
// The menu bar holds the frame's own menu while no patch window is active and the patch menu while
// one is. Every action of the menus, tool bars and tray menu carries its command identifier as
// QAction::data() (FindCommand looks one up) and is carried out through one chain: the active
// patch window (which hands on to its document), the handlers added to the frame, the frame
// itself, then the application. An idle update enables, checks and names each action from the
// link that owns its command; a command nobody answers stays disabled. The frame is a window (an
// HWND) for the remote-control server's messages.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/message_event.h"
#include "platform/types.h"
#include "zontara/app/shell/command_route.h"
#include "zontara/app/shell/main_frame_host.h"
#include "zontara/app/shell/window_placement.h"

class CAltAccelerators;
class CDynDialogBar;
class CMessageBar;
class CRecentFileCommands;
class QMdiArea;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;
class ZtrStatusBar;

class CMainFrame : public QMainWindow, private ICommandHandler {
public:
    // Remote-control requests (wParam: a NUL-terminated path, or 0 for the second to close).
    static constexpr UINT kMsgRemoteOpen = WM_USER + 10;
    static constexpr UINT kMsgRemoteOpenOrClose = WM_USER + 11;
    // The tray icon's notification message.
    static constexpr UINT kMsgTrayNotify = WM_APP + 10;
    // A command sent to the window (wParam's low word: the command identifier), as the
    // remote-control server sends lock, start and stop.
    static constexpr UINT kMsgCommand = 0x0111;

    static constexpr const char* kSection = "Settings";
    static constexpr const char* kEntryWindowPos = "WindowPos";
    static constexpr const char* kEntryCurrentDirectory = "CurrentDirectory";
    static constexpr const char* kEntryShowCpuMonitor = "ShowCPUMonitor";
    static constexpr const char* kEntryBlockInfoVisible = "BlockInfoVisible";
    static constexpr const char* kEntryEyeBirdVisible = "EyeBirdVisible";
    static constexpr const char* kEntryPatchBlocksVisible = "PatchBlocksVisible";
    // The bars' layout, in the same section.
    static constexpr const char* kEntryBarState = "BarState";

    static constexpr const char* kTrayTip = "Zontara 3.0";
    static constexpr const char* kTrayTipHidden = "Zontara";
    static constexpr const char* kTrayTipRemote = "Zontara Remote";
    static constexpr const char* kTrayBalloonText = "Zontara";
    static constexpr const char* kTrayMenuTitle = "Zontara";
    static constexpr const char* kTitle = "Zontara";
    // How often the idle update brings the actions up to date.
    static constexpr int kIdleUpdateMs = 200;

    explicit CMainFrame(IMainFrameHost& host, QWidget* pParent = nullptr);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Builds the bars, docks them, restores the placement and the bars' state, reopens the tool
    // windows and makes the tray icon. FALSE when a bar cannot be made; the frame is then unusable.
    BOOL Create();
    bool IsCreated() const { return m_bCreated; }
    // The frame was maximized at the last close: start-up shows it maximized.
    bool WasMaximizedAtLastClose() const { return m_bMaximizedAtLastClose; }

    HWND Hwnd() { return ztr::ToHwnd(this); }
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CMessageBar* GetMessageBar() const { return m_pMessageBar; }
    CDynDialogBar* GetBlockTreeBar() const { return m_pBlockTreeBar; }
    // The bar whose control identifier is given; NULL for another number.
    QWidget* GetBar(UINT nBarId) const;
    // The action carrying the command, made on first use; the patch windows' commands are added
    // here so that the toolbars, the tray menu and sent commands reach them.
    QAction* AddCommand(UINT nCommand, const QString& text);
    // The action carrying the command, NULL when the frame has none.
    QAction* FindCommand(UINT nCommand) const;
    // Carries out a command as its action would; FALSE when the frame has no action for it or
    // the command is not offered now.
    BOOL ExecuteCommand(UINT nCommand);

    // ---- The command chain --------------------------------------------------------------------

    // A link consulted after the active patch window and before the frame's own commands; the
    // handler must outlive the frame or be removed first.
    void AddCommandHandler(ICommandHandler* pHandler);
    void RemoveCommandHandler(ICommandHandler* pHandler);
    // The state of a command as the chain gives it; disabled when no link answers.
    CCommandState QueryCommandState(UINT nCommand) const;
    // Carries out the command through the link that owns it, when that link offers it now.
    bool RouteCommand(UINT nCommand);
    // The idle update: every action's enabling, check mark and text, the menu of the moment and
    // the title.
    void UpdateCommandStates();
    // The patch menu is in the menu bar (a patch window is active).
    bool IsPatchMenuShown() const { return m_bPatchMenu; }
    // A menu of the menu bar by its title ("&File"); NULL when the current menu has none.
    QMenu* GetMenu(const QString& title) const;
    ZtrStatusBar* GetStatusBar() const { return m_pStatusBar; }
    // Tool windows: the open one, or NULL.
    QWidget* GetToolWindow(EToolWindow window) const;
    // Opens or closes a tool window (as its command does when the state differs).
    void ShowBlockInfoDialog(bool bShow);

    // Tool tips of all five toolbars, off while a patch is locked.
    void EnableToolbarToolTips(bool bEnable);
    // Swallows the toolbar buttons' tool tips while they are off.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    bool AreToolbarToolTipsEnabled() const { return m_bToolTips; }

    bool IsCpuMonitorShown() const { return m_bShowCpuMonitor; }

    // The tray icon, shown or hidden as the options say.
    void ShowTrayIcon(bool bShow);
    bool IsTrayIconShown() const { return m_bTrayIconShown; }
    QSystemTrayIcon* GetTrayIcon() const { return m_pTrayIcon; }
    QMenu* GetTrayMenu() const { return m_pTrayMenu; }

    // The View menu that a right click on a bar pops up; without one the bars' own list.
    void SetViewMenu(QMenu* pViewMenu) { m_pViewMenu = pViewMenu; }

    // The placement as the profile keeps it.
    CWindowPlacement GetPlacement() const;
    // Applies a stored placement as start-up does: a maximized one marks the frame to be shown
    // maximized and is applied as normal; one whose normal rectangle starts right of or below the
    // work area is ignored.
    void RestorePlacement();

protected:
    bool event(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    QMenu* createPopupMenu() override;

    // Block tree bar of the catalog; the base is an empty docking bar of its section.
    virtual CDynDialogBar* CreateBlockTreeBar();
    // Hands the CPU monitor flag to the status bar's panes.
    virtual void SetupStatusPanes(bool bShowCpuMonitor);

    // The frame's own link of the chain: exit, the CPU monitor, the tool windows it can open,
    // the MDI window commands, and Lock and Start and Stop accepted while no patch window takes
    // them.
    bool OnCommand(UINT nCommand) override;
    bool GetCommandState(UINT nCommand, CCommandState& state) const override;

private:
    struct CToolWindowSlot {
        QPointer<QWidget> pWindow;
    };

    QToolBar* CreateToolbar(UINT nBarId, const char* pszTitle, Qt::ToolBarAreas areas);
    void CreateCommands();
    // The menus and the tool bars' buttons, from the command tables.
    void CreateMenus();
    void FillToolbars();
    void ShowMenu(bool bPatchMenu);
    void UpdateAction(QAction* pAction) const;
    void UpdateTitle();
    // A bar's show-or-hide toggle; Qt keeps its check mark.
    bool IsBarToggle(UINT nCommand) const;
    // First start: no bar state saved yet.
    void ShowDefaultBars();
    void CreateTrayIcon();
    void ShowHiddenStartBalloon();
    void ReopenToolWindows();
    void SaveOnClose();
    void ToggleToolWindow(EToolWindow window);
    void OpenToolWindow(EToolWindow window);
    void CloseToolWindow(EToolWindow window);
    void UpdateToolWindowChecks();
    LRESULT OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);

    IMainFrameHost& m_host;
    ztr::WindowRegistration m_registration;
    QMdiArea* m_pMdiArea;
    std::array<QToolBar*, 5> m_toolbars{};
    CMessageBar* m_pMessageBar = nullptr;
    CDynDialogBar* m_pBlockTreeBar = nullptr;
    ZtrStatusBar* m_pStatusBar = nullptr;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    std::map<UINT, QAction*> m_commands;
    CAltAccelerators* m_pAltAccelerators = nullptr;
    std::unique_ptr<CRecentFileCommands> m_pRecentFileCommands;
    std::vector<ICommandHandler*> m_handlers;
    std::vector<QMenu*> m_frameMenus;
    std::vector<QMenu*> m_patchMenus;
    QTimer m_idleTimer;
    bool m_bPatchMenu = false;
    std::array<CToolWindowSlot, 3> m_toolWindows;
    // The minimized and maximized positions read from the profile, written back unchanged: Qt
    // has no such positions of its own.
    CWindowPlacement m_lastPlacement;
    bool m_bShowCpuMonitor = true;
    bool m_bMaximizedAtLastClose = false;
    bool m_bCreated = false;
    bool m_bToolTips = true;
    bool m_bTrayIconShown = false;
};
