// The application object of the main program: it starts the program (one instance per user and
// registry, the kernel library, the settings, the main frame, the engine, the documents of the
// last run, the switches of the command line), keeps the application-wide state that the frame,
// the documents and the engine share, and saves and frees everything at exit.
//
// One per process, made by main() on the GUI thread after the QApplication; the frame, the
// documents and the engine reach it through the interfaces it implements, other code through
// CZontaraApp::Get().
#pragma once

#include <QtCore/qnamespace.h>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/types.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_route.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/main_frame_host.h"
#include "zontara/app/shell/recent_file_list.h"
#include "zontara/core/manager_host.h"

class CDocumentManager;
class CMainFrame;
class CManager;
class IMessageSink;
class QLocalServer;
class QLocalSocket;
class QCloseEvent;
class QObject;
class QSocketNotifier;

// The program's own switches, set from the command line.
struct CAppSwitches {
    BOOL bAutoStart = FALSE;
    BOOL bAutoQuit = FALSE;
    BOOL bHidden = FALSE;
    BOOL bRegServer = FALSE;
    BOOL bUnregServer = FALSE;
    BOOL bEmbedding = FALSE;
};

// What the command line asks of the documents, as the class library's own parsing of the
// arguments gives it (a file to open, or its own switches).
struct CShellCommandInfo {
    enum EShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing
    };
    EShellCommand nShellCommand = FileNew;
    std::string strFileName;
    // The printer FilePrintTo names; empty for the default one.
    std::string strPrinterName;
    BOOL bShowSplash = TRUE;
    BOOL bRunEmbedded = FALSE;
    BOOL bRunAutomated = FALSE;
};

// Leaves the user's session (0 log off, 1 shut down, 2 reboot, each + 4 force). false with the
// reason in *pError when the system refused or could not be asked.
using SessionLeaver = std::function<bool(UINT nFlags, std::string* pError)>;

class CZontaraApp : public IMainFrameHost,
                    public IManagerHost,
                    public IDocumentHost,
                    public ICommandHandler {
public:
    // The name a running instance is found by.
    static constexpr const char* kSingleInstanceClassName = "ZontaraSystem32_2";
    // What a second instance asks of the first.
    static constexpr const char* kRaiseRequest = "raise";
    // Followed by a path: a later instance hands the file it was to open to the running one.
    static constexpr const char* kOpenRequest = "open ";
    // The running instance answers each request with a line: taken, or refused and why.
    static constexpr const char* kTakenReply = "ok";
    static constexpr const char* kRefusedReply = "refused ";
    // The longest request line taken (its line end not counted): a path of the longest the file
    // system allows and more. A longer one is refused and its connection dropped.
    static constexpr int kMaxRequestLength = 8192;
    static constexpr const char* kKernelLibraryName = "ZtrKernel.so";
    static constexpr const char* kKernelMissingText =
        "SEVERE: the library ZtrKernel.dll cannot be found, press OK to abort.";
    static constexpr const char* kClearSettingsText =
        "Clear all the Zontara registry settings (excluding the registered libraries)?";
    static constexpr const char* kCaption = "Zontara System";
    static constexpr const char* kMainFrameTitle = "Zontara";
    static constexpr const char* kHelpFileName = "Zontara.chm";

    // Exit status of a run whose start-up failed, and of an AutoStart run whose patch did not
    // lock, start and release cleanly.
    static constexpr int kExitStartupFailed = 1;
    static constexpr int kExitPatchFailed = 2;

    // args: the process arguments, the program's path first.
    explicit CZontaraApp(std::vector<std::string> args);
    virtual ~CZontaraApp();
    CZontaraApp(const CZontaraApp&) = delete;
    CZontaraApp& operator=(const CZontaraApp&) = delete;

    // The application object of the process; NULL when there is none.
    static CZontaraApp* Get();
    static void ClearApplicationPointer();

    // ---- The run ------------------------------------------------------------------------------

    // InitApplication, InitInstance, the event loop, ExitInstance; the exit status.
    int Run();
    BOOL InitApplication();
    // Start-up; FALSE ends the program at once (ExitInstance still runs).
    BOOL InitInstance();
    // Saves the settings and frees what start-up took; the exit status.
    int ExitInstance();

    // ---- The command line ---------------------------------------------------------------------

    // Sets the switch flags from the process arguments.
    void ParseOwnCommandLine();
    // The switches of a command line (args[0] is the program).
    static CAppSwitches ParseSwitches(const std::vector<std::string>& args);
    // The class library's reading of a command line (args[0] is the program).
    static CShellCommandInfo ParseShellCommand(const std::vector<std::string>& args);
    // This start's own command line, its file named from the folder the program was started in
    // (the current one until the main frame restores the last session's): what the user meant,
    // whether it is opened here or handed to a running instance.
    CShellCommandInfo ParseStartCommand() const;

    // ---- Documents ----------------------------------------------------------------------------

    // Opens the documents that were open at the last exit; true when at least one opened.
    bool ReopenLastDocuments();

    // ---- Single instance ----------------------------------------------------------------------

    // The local socket a running instance listens on: the class name and the user id (and, for
    // a registry folder chosen through ZONTARA_REGISTRY, a digest of that folder, because such a
    // registry is a separate set of settings with instances of its own).
    std::string GetSingleInstanceName() const;
    // Looks for a running instance and asks it to come forward unless it runs hidden, handing it
    // the file this start was to open; true when one was found (this process is then a second
    // instance). What came of it is told on standard error.
    bool FindRunningInstance();
    // Starts answering the requests of later instances.
    bool ListenForOtherInstances();
    bool IsSecondInstance() const { return m_bSecondInstance; }

    // ---- Signals ------------------------------------------------------------------------------

    // SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program as the user's exit does, unattended: a
    // locked patch is unlocked first, a question open is cancelled and none is asked after. The
    // handler only writes to a pipe that the event loop watches. SIGHUP stays ignored where the
    // program was started so (nohup).
    bool WatchTerminationSignals();
    // The handlers found before are put back; where there was none, the signals are ignored from
    // here on, for the program is ending already.
    void StopWatchingTerminationSignals();
    // The program's first call. Holds the stop signals back from the calling thread and the
    // threads it starts, until WatchTerminationSignals takes them, so that a signal that comes
    // before the handler is installed waits for it instead of killing the program; and ignores
    // SIGXFSZ and SIGPIPE, so that a write past the file-size limit (EFBIG) or into a pipe whose
    // reader has gone (EPIPE) fails instead of killing it.
    static void PrepareSignalsAtStart();
    // What a termination signal does, on the GUI thread.
    void OnTerminationSignal(int nSignal);

    // ---- Leaving the session ------------------------------------------------------------------

    // Without one, a request to leave the session is refused with a message.
    void SetSessionLeaver(SessionLeaver leaver) { m_sessionLeaver = std::move(leaver); }
    // The desktop's session is ending: every document is asked (each may save); whether the
    // session may end. Under AutoQuit it may, whatever the documents answered.
    bool QueryEndSession();

    // ---- Fonts --------------------------------------------------------------------------------

    // Called before the first text is measured (the main frame's making); the program waits
    // there for the font configuration it began reading as it started.
    void SetBeforeFirstText(std::function<void()> beforeFirstText) {
        m_beforeFirstText = std::move(beforeFirstText);
    }

    // ---- Test seams ---------------------------------------------------------------------------

    void SetKernelLibraryName(std::string strName) { m_strKernelLibrary = std::move(strName); }
    // Whether CTRL and SHIFT count as held (the keyboard's state is read when unset).
    void SetModifierOverride(std::function<Qt::KeyboardModifiers()> fn) {
        m_modifiers = std::move(fn);
    }

    // ---- State --------------------------------------------------------------------------------

    CAppSettings& GetSettings() override { return m_settings; }
    CDocumentManager& GetDocumentManager() override { return *m_pDocuments; }
    CMainFrame* GetMainFrame() override;
    HMODULE GetKernelLibrary() const { return m_hKernel; }
    // The exit status the run ends with.
    int GetExitStatus() const { return m_nExitStatus; }
    // How many requests to come forward later instances have made.
    int GetRaiseCount() const { return m_nRaiseCount; }

    // ---- IMainFrameHost -----------------------------------------------------------------------

    bool IsEmbedding() const override { return m_switches.bEmbedding != FALSE; }
    bool IsHidden() const override { return m_switches.bHidden != FALSE; }
    // A signal ends the run: nobody is asked any more.
    bool IsUnattended() const override { return IsHidden() || m_bTerminationRequested; }
    bool IsTrayIconVisible() const override { return m_settings.m_bTrayIconVisible != FALSE; }
    void SetClosing() override { m_bClosing = true; }
    void SaveOpenDocuments() override;
    bool OpenDocumentFile(const char* pszPath) override;
    void CloseActiveDocument() override;
    void CompleteRemoteRequest(HRESULT hr) override;
    QWidget* CreateToolWindow(EToolWindow window, QWidget* pParent) override;
    bool IsToolWindowPinned(EToolWindow window) const override;
    // The navigator, the Patch Blocks list and Block Info are all part of the program.
    bool IsToolWindowAvailable(EToolWindow) const override { return true; }
    void OnToolWindowOpened(EToolWindow window, QWidget* pWindow) override;
    void OnToolWindowClosing(EToolWindow window, QWidget* pWindow) override;
    ICommandHandler* GetApplicationCommands() override { return this; }
    bool IsProfilingEnabled() const override { return m_settings.m_bEnableProfiling != FALSE; }
    CRecentFileList* GetRecentFileList() override { return &m_recentFiles; }

    // ---- The application's commands (the last link of the frame's chain) ----------------------

    bool OnCommand(UINT nCommand) override;
    bool GetCommandState(UINT nCommand, CCommandState& state) const override;
    // The program's own file dialog: opens in the current folder. bOpen: an existing file to
    // open, else a name to save to (strPath proposes one). false when cancelled.
    bool DoPromptFileName(std::string& strPath, const std::string& strTitle, bool bOpen);
    // Shows a text in the status bar's message pane; the idle text is "Ready".
    void SetStatusText(const std::string& strText);
    void SetIdleStatusText();
    // The product version: the project's version and the commit it was built from.
    static std::string GetProductVersion();
    // The manual's first page, installed beside the program (share/doc/zontara); "" when it is
    // not there.
    std::string FindHelpFile() const;
    // The page Help opens: the entry of the block selected in the active patch, else the first
    // page; empty when there is no manual.
    QUrl FindHelpPage() const;

    // ---- IManagerHost (any thread) ------------------------------------------------------------

    HWND GetMainWindow() const override;
    void StopPatch(CEnginePatchView* pPatchView) override;
    void ToggleLock(CEnginePatchView* pPatchView) override;
    void SetQuitRequest(DWORD dwFlags) override;

    // ---- IDocumentHost ------------------------------------------------------------------------

    bool PromptSavePath(std::string& strPath, bool bReplace) override;
    void AddToRecentFiles(const std::string& strPath) override { m_recentFiles.Add(strPath); }

    CManager* GetManager() override { return m_pManager.get(); }
    CChildFrameShared& GetChildFrameShared() override { return m_childFrameShared; }
    bool IsAutoQuit() const override { return m_switches.bAutoQuit != FALSE; }
    CZontaraDoc* GetLockedDocument() const override { return m_pLockedDocument; }
    void SetLockedDocument(CZontaraDoc* pDocument) override { m_pLockedDocument = pDocument; }
    bool IsCloseAfterUnlock() const override { return m_bCloseAfterUnlock; }
    void SetCloseAfterUnlock(bool bClose) override { m_bCloseAfterUnlock = bClose; }
    CZontaraView* GetActiveView() const override { return m_pActiveView; }
    void SetActiveView(CZontaraView* pView) override { m_pActiveView = pView; }
    void SetActiveDocumentPath(const std::string& strPath) override {
        m_strActiveDocumentPath = strPath;
    }
    CZontaraView* GetLastDeactivatedView() const override { return m_pLastDeactivatedView; }
    void SetLastDeactivatedView(CZontaraView* pView) override { m_pLastDeactivatedView = pView; }
    bool IsClosing() const override { return m_bClosing; }
    void OnViewActivated(CZontaraView& view) override;
    bool IsQuitRequested() const override { return m_bQuitRequested.load(); }
    DWORD GetQuitFlags() const override { return m_dwQuitFlags.load(); }
    void ClearQuitRequest() override;
    // Through the session leaver; refusals are reported at the error level.
    void QuitWindows(UINT nFlags) override;
    void ClearAllModifiedFlags() override;
    void CloseMainFrame() override;
    void OnPatchOutcome(CZontaraDoc& document, UINT nNotice, HRESULT hr) override;

private:
    // Start-up's steps, each in the file of its concern.
    bool LoadKernelLibrary();
    void ComputeProgramPaths();
    bool AskClearAllSettings();
    bool RegisterServer();
    bool UnregisterServer();
    void RegisterShellFileTypes();
    void UnregisterShellFileTypes();
    bool CreateMainFrame();
    void ShowMainFrame();
    BOOL ProcessShellCommand();
    void PostAutoStart();
    Qt::KeyboardModifiers QueryModifiers() const;
    // Writes a message through the manager, or to standard error before the engine runs.
    void Report(const std::string& strText, int nLevel);

    // Application commands.
    void OnFileOpen();
    void OnFileSaveAll();
    void OnReloadLibraries();
    void OnHelp();
    // Tells in the message bar which file the manual is, when no viewer showed it.
    void ReportManualNotOpened(const QUrl& page, const std::string& strWhy);
    void OnAppAbout();
    // A file named at start-up or by a later instance that cannot be opened: the reason in a
    // message box, or on standard error when nobody would see one.
    void ReportOpenFailure(const std::string& strPath);
    // The file of the shell command printed without a question, then closed; false when it could
    // not be opened or printed.
    bool PrintShellFile();

    // The main frame's close: the documents are asked first, and an accepted close ends the run.
    bool OnMainFrameClose(QCloseEvent* pEvent);
    // The desktop's request to save before the session ends goes to QueryEndSession.
    void ListenForSessionEnd();
    void OnOtherInstanceConnected();
    // The complete request lines a later instance sent, each answered; a line too long for one
    // request drops the connection.
    void ReadOtherInstanceRequests(QLocalSocket& socket);
    // One request line of a later instance; the reply line (without its line end).
    std::string AnswerOtherInstance(const QByteArray& line);
    // A second instance's half: this start's requests sent to the running instance on the
    // connected socket, its answers awaited and told on standard error. true when it took them
    // all.
    bool HandOverToRunningInstance(QLocalSocket& socket);
    // The block a message named (its manager cookie) is selected in its patch.
    // After a failed lock or start: the newest line names the block that failed, and the reason
    // it gave, where the user looks first.
    void ReportFailingBlock(CZontaraDoc& document);
    void SelectReportingBlock(DWORD_PTR dwCookie);
    // Opens a file a later instance handed over, reporting it when it cannot be opened.
    void OpenForOtherInstance(const std::string& strPath);
    void RaiseMainFrame();

    std::vector<std::string> m_args;
    CAppSwitches m_switches;
    CShellCommandInfo m_shellCommand;
    std::string m_strClassName = kSingleInstanceClassName;
    std::string m_strKernelLibrary = kKernelLibraryName;
    std::string m_strProgramFolder;
    std::string m_strProgramName;
    std::string m_strProgramPath;
    std::string m_strHelpPath;
    std::string m_strSecondHelpPath;

    std::unique_ptr<CManager> m_pManager;
    CAppSettings m_settings;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CDocumentManager> m_pDocuments;
    QPointer<CMainFrame> m_pMainFrame;
    std::unique_ptr<QObject> m_pCloseFilter;
    // Shared so that the sink's own type, known only where it is made, deletes it.
    std::shared_ptr<IMessageSink> m_pHiddenSink;
    CChildFrameShared m_childFrameShared;

    HMODULE m_hKernel = nullptr;
    bool m_bSecondInstance = false;
    bool m_bShiftAtStart = false;
    bool m_bEngineStarted = false;
    bool m_bPerformanceCounter = false;
    bool m_bClosing = false;
    bool m_bCloseAfterUnlock = false;
    bool m_bFrameClosed = false;
    bool m_bForwardingClose = false;
    // A termination signal came: the close is asked again after each outcome until it goes through.
    bool m_bTerminationRequested = false;
    // A close waits for the nested event loops (modal questions, menus) to return.
    bool m_bCloseWaiting = false;
    // The depth of event loops at which the GUI thread runs outside any question or menu: 1 while
    // Run's main loop runs.
    int m_nOuterLoopLevel = 0;
    // Start-up ended early having done all it was asked (a registration, a hand-over to the
    // running instance, a print run): the run exits 0, or with the status set already (a
    // hand-over of a patch that was to be started).
    bool m_bDoneAtStart = false;

    CZontaraDoc* m_pLockedDocument = nullptr;
    CZontaraView* m_pActiveView = nullptr;
    CZontaraView* m_pLastDeactivatedView = nullptr;
    std::string m_strActiveDocumentPath;

    std::atomic<bool> m_bQuitRequested{false};
    std::atomic<DWORD> m_dwQuitFlags{0};
    SessionLeaver m_sessionLeaver;
    std::function<void()> m_beforeFirstText;

    QLocalServer* m_pInstanceServer = nullptr;
    // Held for the instance's life: of instances started together, the one that takes it runs.
    ztr::CFileDescriptor m_instanceLock;
    QSocketNotifier* m_pSignalNotifier = nullptr;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    int m_nRaiseCount = 0;

    HRESULT m_hrRemoteResult = S_OK;
    // How far the AutoStart patch came: locked, started, released cleanly.
    bool m_bPatchLocked = false;
    bool m_bPatchStarted = false;
    bool m_bPatchReleased = false;
    // A block of the patch failed its Execute and stopped: the run was not clean.
    bool m_bBlockFailed = false;
    // The patch refused to lock, start or release.
    bool m_bPatchFailed = false;
    int m_nExitStatus = 0;
};
