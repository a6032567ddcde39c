// Start-up: the steps of InitInstance in their order. Steps that belong to Windows alone (the
// splash window's decision, 3-D controls, the menus' icon bitmaps, the cursor resources) have no
// counterpart here: the main frame and the patch windows carry their own icons and cursors.
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <string_view>

#include "platform/module.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/remote/remote_control.h"
#include "zontara/app/shell/block_icon_images.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/startup_splash.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

namespace {

CZontaraApp* g_pApp = nullptr;

// A hidden run has nobody to read the message bar: its lines also go to standard error.
class CHiddenMessageSink final : public IMessageSink {
public:
    explicit CHiddenMessageSink(IMessageSink* pBar) : m_pBar(pBar) {}
    void WriteLines(std::string_view lines) override {
        std::fwrite(lines.data(), 1, lines.size(), stderr);
        std::fflush(stderr);
        if (m_pBar != nullptr) {
            m_pBar->WriteLines(lines);
        }
    }
    // Standard error takes lines for good: it gets the final count of repeats only.
    void ShowRepeatCount(std::string_view line) override {
        if (m_pBar != nullptr) {
            m_pBar->ShowRepeatCount(line);
        }
    }
    void SelectBlock(DWORD_PTR dwCookie) override {
        if (m_pBar != nullptr) {
            m_pBar->SelectBlock(dwCookie);
        }
    }
    void Flash() override {}

private:
    IMessageSink* m_pBar;
};

std::string ProgramPath() {
    char path[4096] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    return path;
}

std::string FolderOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? std::string("./") : strPath.substr(0, nSlash + 1);
}

std::string NameWithoutExtension(const std::string& strPath) {
    std::string strName = strPath.substr(strPath.rfind('/') + 1);
    const std::size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos && nDot > 0) {
        strName.resize(nDot);
    }
    return strName;
}

}  // namespace

CZontaraApp::CZontaraApp(std::vector<std::string> args)
    : m_args(std::move(args)),
      m_strProgramPath(ProgramPath()),
      m_pManager(std::make_unique<CManager>()),
      m_settings(CAppSettings::UserDataFolder()),
      m_pDocuments(std::make_unique<CDocumentManager>(*this)) {
    g_pApp = this;
}

CZontaraApp* CZontaraApp::Get() {
    return g_pApp;
}

void CZontaraApp::ClearApplicationPointer() {
    g_pApp = nullptr;
}

int CZontaraApp::Run() {
    if (!InitApplication() || !InitInstance()) {
        // Start-up also ends early when it did all it was asked: that run succeeded, unless what
        // it did already says otherwise.
        if (!m_bDoneAtStart) {
            m_nExitStatus = kExitStartupFailed;
        }
        ExitInstance();
        return m_nExitStatus;
    }
    // Events handled by the main loop itself come at one level deeper than start-up's.
    m_nOuterLoopLevel = QThread::currentThread()->loopLevel() + 1;
    QCoreApplication::exec();
    m_nOuterLoopLevel = QThread::currentThread()->loopLevel();
    return ExitInstance();
}

BOOL CZontaraApp::InitApplication() {
    // The class name is known from construction; the running instance answers under it once its
    // main frame exists (ListenForOtherInstances).
    return !m_strClassName.empty();
}

Qt::KeyboardModifiers CZontaraApp::QueryModifiers() const {
    return m_modifiers ? m_modifiers() : QGuiApplication::queryKeyboardModifiers();
}

void CZontaraApp::Report(const std::string& strText, int nLevel) {
    m_pManager->Message(0, strText.c_str(), nLevel);
}

void CZontaraApp::ComputeProgramPaths() {
    m_strProgramFolder = FolderOf(m_strProgramPath);
    m_strProgramName = NameWithoutExtension(m_strProgramPath);
    m_strHelpPath = m_strProgramFolder + kHelpFileName;
    std::string strDocs = CAppSettings::ReadDocsFolder();
    if (!strDocs.empty()) {
        if (strDocs.back() != '/' && strDocs.back() != '\\') {
            strDocs += '/';
        }
        m_strSecondHelpPath = strDocs + kHelpFileName;
    }
}

bool CZontaraApp::AskClearAllSettings() {
    // Nobody would see the question in a hidden run (the switches are read later in start-up).
    if (ParseSwitches(m_args).bHidden) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = QueryModifiers();
    if (!(modifiers & Qt::ControlModifier) || !(modifiers & Qt::ShiftModifier)) {
        return false;
    }
    if (Ask(kClearSettingsText, false, true) != EDocumentAnswer::Yes) {
        return false;
    }
    CAppSettings::ClearAllSettings();
    return true;
}

BOOL CZontaraApp::InitInstance() {
    CAppSettings::InitProfileKey();
    if (FindRunningInstance()) {
        return FALSE;
    }
    if (!LoadKernelLibrary()) {
        return FALSE;
    }
    ComputeProgramPaths();
    m_settings.ReadTrayIconVisible();
    AskClearAllSettings();
    m_recentFiles.Read();
    WatchTerminationSignals();

    m_shellCommand = ParseStartCommand();
    ParseOwnCommandLine();
    if (m_switches.bRegServer) {
        m_bDoneAtStart = RegisterServer();
        return FALSE;
    }
    if (m_switches.bUnregServer) {
        m_bDoneAtStart = UnregisterServer();
        return FALSE;
    }

    if (!CreateMainFrame()) {
        return FALSE;
    }
    // The splash is for somebody watching the start: never in a hidden run or without a display.
    CStartupSplash::EnableSplash(m_shellCommand.bShowSplash && !IsHidden() &&
                                 CStartupSplash::HasDisplay());
    CStartupSplash::ShowSplash(m_pMainFrame);
    ShowMainFrame();
    CAppSettings::WriteDdeApplicationName(m_strProgramName);
    m_bShiftAtStart = (QueryModifiers() & Qt::ShiftModifier) != 0;
    m_settings.ReadCustomColors();
    m_settings.ReadInterfaceSettings();
    m_settings.ReadMacroFolders(*m_pManager);

    IMessageSink* pSink = m_pMainFrame->GetMessageBar();
    if (IsHidden()) {
        m_pHiddenSink = std::make_shared<CHiddenMessageSink>(pSink);
        pSink = m_pHiddenSink.get();
    }
    m_pManager->GetMessageOutput().SetSink(pSink);
    m_settings.ReadManagerSettings(*m_pManager);
    m_pManager->SetHost(this);
    m_pManager->SetRemoteControlHooks(&ztr::remote::RemoteControlHooks());
    CPatchView::SetApplicationManager(m_pManager.get());
    // A failing start is reported in the message bar by the manager; the program goes on.
    m_pManager->Initialize(pSink);
    m_bEngineStarted = true;
    // Blocks are drawn with the icons their libraries carry as Qt resources.
    if (CLibraryTree* pTree = m_pManager->GetLibraryTree()) {
        pTree->SetIconLoader(&ztr::CBlockIconImageLoader::Instance());
    }
    m_pMainFrame->GetMessageBar()->SetSelectBlockHandler(
        [this](DWORD_PTR dwCookie) { SelectReportingBlock(dwCookie); });
    // Showing the main window and the splash may already have run the tree's own first try,
    // before there was a catalog.
    ShellToolWindows::ReloadBlockTree(*m_pMainFrame);

    m_settings.ReadPriorityClass();
    m_settings.ApplyPriorityClass(*m_pManager);
    m_settings.ReadPatchDesignerSettings();
    m_settings.ApplyGridRule();
    m_bPerformanceCounter = InitPerformanceCounter() != FALSE;
    m_settings.ReadProfilingSettings(m_bPerformanceCounter ? TRUE : FALSE);
    m_pMainFrame->setWindowTitle(kMainFrameTitle);
    m_settings.ReadDocumentSettings();
    m_childFrameShared.bPatchWindowsMaximized = m_settings.m_bMaximizedView;

    if (!m_switches.bEmbedding && !m_switches.bHidden && m_settings.m_bReloadOpenDocs &&
        !m_bShiftAtStart && m_shellCommand.nShellCommand != CShellCommandInfo::FileOpen &&
        m_shellCommand.nShellCommand != CShellCommandInfo::FileDDE && ReopenLastDocuments()) {
        m_shellCommand.nShellCommand = CShellCommandInfo::FileNothing;
    }
    if (!ProcessShellCommand()) {
        return FALSE;
    }
    m_pMainFrame->GetMessageBar()->SetRepaintAtOnce(false);
    CAppSettings::WriteRunningHidden(m_switches.bHidden);
    if (m_switches.bAutoStart) {
        PostAutoStart();
    }
    return TRUE;
}

bool CZontaraApp::ReopenLastDocuments() {
    const COpenDocumentList list =
        CAppSettings::ReadOpenDocuments(CDocumentManager::kTemplateCount);
    return m_pDocuments->ReopenDocuments(list) > 0;
}

BOOL CZontaraApp::ProcessShellCommand() {
    switch (m_shellCommand.nShellCommand) {
        case CShellCommandInfo::FileNew:
            return m_pDocuments->OnFileNew() != nullptr;
        case CShellCommandInfo::FileOpen:
            if (m_pDocuments->OpenDocumentFile(m_shellCommand.strFileName) == nullptr) {
                ReportOpenFailure(m_shellCommand.strFileName);
                return FALSE;
            }
            return TRUE;
        case CShellCommandInfo::FilePrint:
        case CShellCommandInfo::FilePrintTo:
            // A printing run ends once the file is printed.
            m_bDoneAtStart = PrintShellFile();
            return FALSE;
        case CShellCommandInfo::AppUnregister:
            UnregisterShellFileTypes();
            m_bDoneAtStart = true;
            return FALSE;
        case CShellCommandInfo::FileDDE:  // the shell's DDE conversation has no counterpart
        case CShellCommandInfo::FileNothing:
            return TRUE;
    }
    return TRUE;
}

void CZontaraApp::PostAutoStart() {
    CZontaraView* pView = m_pActiveView;
    if (pView == nullptr) {
        // A hidden run may have activated no window: the active patch is then the document the
        // command line opened.
        CZontaraDoc* pDocument = m_pDocuments->GetActiveDocument();
        if (pDocument == nullptr && !m_pDocuments->GetDocuments().empty()) {
            pDocument = m_pDocuments->GetDocuments().back();
        }
        pView = pDocument != nullptr ? pDocument->GetView() : nullptr;
    }
    if (pView != nullptr) {
        PostMessage(pView->Hwnd(), CZontaraView::kMsgCommand, kCmdLockAndStart, 0);
    }
}
