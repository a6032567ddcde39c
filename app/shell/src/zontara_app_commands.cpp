// The application's commands, the last link of the main frame's chain: new and open, close, Save
// All, printing, Reload Libraries, Help and About, with the rules that offer them; and the file
// dialog and status-bar texts that the documents and bars use.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <filesystem>
#include <system_error>

#include "zontara/app/dialogs/about_box.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_printing.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/build_version.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/app/shell/manual_pages.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/status_bar.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

bool IsFile(const std::string& strPath) {
    std::error_code error;
    return !strPath.empty() && std::filesystem::is_regular_file(strPath, error);
}

}  // namespace

bool CZontaraApp::GetCommandState(UINT nCommand, CCommandState& state) const {
    switch (nCommand) {
        case kCmdFileNew:
        case kCmdFileOpen:
        case kCmdAppAbout:
        case kCmdHelp:
            state.bEnabled = true;
            return true;
        case kCmdFileClose:
        case kCmdFilePrint:
            state.bEnabled =
                m_pActiveView != nullptr && m_pDocuments->GetActiveDocument() != nullptr;
            return true;
        case kCmdFileSaveAll:
            state.bEnabled = m_pLockedDocument == nullptr && !m_pDocuments->GetDocuments().empty();
            return true;
        case kCmdReloadLibraries: {
            // The catalog cannot be rebuilt while a block instance or a datatype object it made
            // still lives.
            const CLibraryTree* pTree = m_pManager->GetLibraryTree();
            state.bEnabled = pTree != nullptr && pTree->GetInUseCount() == 0;
            return true;
        }
        default:
            return false;
    }
}

bool CZontaraApp::OnCommand(UINT nCommand) {
    switch (nCommand) {
        case kCmdFileNew:
            m_pDocuments->OnFileNew();
            return true;
        case kCmdFileOpen:
            OnFileOpen();
            return true;
        case kCmdFileClose:
            CloseActiveDocument();
            return true;
        case kCmdFileSaveAll:
            OnFileSaveAll();
            return true;
        case kCmdFilePrint:
            if (m_pActiveView != nullptr) {
                ztr::PrintPatchWithDialog(*m_pActiveView, m_pMainFrame.data());
            }
            return true;
        case kCmdReloadLibraries:
            OnReloadLibraries();
            return true;
        case kCmdHelp:
            OnHelp();
            return true;
        case kCmdAppAbout:
            OnAppAbout();
            return true;
        default:
            return false;
    }
}

bool CZontaraApp::DoPromptFileName(std::string& strPath, const std::string& strTitle, bool bOpen) {
    if (IsUnattended()) {
        return false;
    }
    QFileDialog dialog(m_pMainFrame.data(), QString::fromStdString(strTitle));
    // The dialog opens where the user last worked: the process's current folder.
    dialog.setDirectory(QDir::currentPath());
    dialog.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QString::fromUtf8(CDocumentManager::kFilter), QStringLiteral("All Files (*.*)")});
    dialog.setDefaultSuffix(QString::fromUtf8(CDocumentManager::kDefaultExtension + 1));
    if (!strPath.empty()) {
        dialog.selectFile(QString::fromStdString(strPath));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    strPath = dialog.selectedFiles().constFirst().toStdString();
    return true;
}

bool CZontaraApp::PromptSavePath(std::string& strPath, bool bReplace) {
    return DoPromptFileName(strPath, bReplace ? "Save As" : "Save Copy As", false);
}

void CZontaraApp::OnFileOpen() {
    std::string strPath;
    if (!DoPromptFileName(strPath, "Open", true)) {
        return;
    }
    if (m_pDocuments->OpenDocumentFile(strPath) == nullptr) {
        ReportOpenFailure(strPath);
    }
}

void CZontaraApp::OnFileSaveAll() {
    for (CZontaraDoc* pDocument : std::vector<CZontaraDoc*>(m_pDocuments->GetDocuments())) {
        if (m_pDocuments->IsOpen(pDocument) && pDocument->IsModified()) {
            pDocument->DoFileSave();
        }
    }
}

void CZontaraApp::OnReloadLibraries() {
    CLibraryTree* pTree = m_pManager->GetLibraryTree();
    if (pTree == nullptr) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BOOL bReloaded = pTree->Reload();
    // The block tree's items point into the catalog just replaced.
    if (m_pMainFrame != nullptr) {
        ShellToolWindows::ReloadBlockTree(*m_pMainFrame);
    }
    QGuiApplication::restoreOverrideCursor();
    if (!bReloaded) {
        Report(pTree->GetInUseCount() != 0
                   ? "Can't reload the libraries while blocks or datatype objects are alive.\n"
                   : "Reloading the libraries FAILED!\n",
               MESSAGE_LEVEL_ERROR);
    }
}

std::string CZontaraApp::FindHelpFile() const {
    const std::string strManual =
        (std::filesystem::path(ztr::ManualFolder(m_strProgramFolder)) / ztr::kManualIndexPage)
            .string();
    return IsFile(strManual) ? strManual : std::string();
}

QUrl CZontaraApp::FindHelpPage() const {
    const std::string strIndex = FindHelpFile();
    if (strIndex.empty())
        return {};
    // A block selected in the active patch: its own entry of its library's page.
    CZontaraDoc* pDocument = m_pActiveView != nullptr ? m_pDocuments->GetActiveDocument() : nullptr;
    CPatchView* pPatch = pDocument != nullptr ? pDocument->GetPatchView() : nullptr;
    if (pPatch != nullptr) {
        for (CObjectView* pObject : pPatch->GetSelection()) {
            auto* pBlock = dynamic_cast<CBlockView*>(pObject);
            const CBlockInstance* pInstance =
                pBlock != nullptr ? pBlock->GetBlockInstance() : nullptr;
            const CBlockType* pType = pInstance != nullptr ? pInstance->GetBlockType() : nullptr;
            if (pType == nullptr)
                continue;
            const std::string strPage =
                (std::filesystem::path(strIndex).parent_path() / ztr::BlockLibraryPage(*pType))
                    .string();
            if (!IsFile(strPage))
                break;
            QUrl url = QUrl::fromLocalFile(QString::fromStdString(strPage));
            url.setFragment(QString::fromStdString(ztr::BlockAnchor(*pType)));
            return url;
        }
    }
    return QUrl::fromLocalFile(QString::fromStdString(strIndex));
}

void CZontaraApp::OnHelp() {
    // Nothing opens over a running patch.
    if (m_pLockedDocument != nullptr) {
        return;
    }
    const QUrl page = FindHelpPage();
    if (page.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The desktop's opener is run here rather than by Qt, which only starts it: a desktop with no
    // browser behind it fails after the start, and the user must still learn where the manual is.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(page)) {
            ReportManualNotOpened(page, "nothing here opens it");
        }
        return;
    }
    auto* pProcess = new QProcess(m_pMainFrame.data());
    // Its own complaints go where the program's do.
    pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(pProcess, &QProcess::finished, pProcess,
                     [this, pProcess, page](int nExitCode, QProcess::ExitStatus status) {
                         // A signal is no verdict on the viewer: it is how an opener still
                         // waiting when the program ends goes with the main frame.
                         if (status == QProcess::NormalExit && nExitCode != 0) {
                             ReportManualNotOpened(
                                 page, "xdg-open found no program to open it (exit status " +
                                           std::to_string(nExitCode) + ")");
                         }
                         pProcess->deleteLater();
                     });
    QObject::connect(pProcess, &QProcess::errorOccurred, pProcess,
                     [this, pProcess, page](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             ReportManualNotOpened(page, "xdg-open did not start");
                             pProcess->deleteLater();
                         }
                     });
    pProcess->start(opener, {page.toString(QUrl::FullyEncoded)});
}

void CZontaraApp::ReportManualNotOpened(const QUrl& page, const std::string& strWhy) {
    QApplication::beep();
    Report("The manual could not be shown: " + strWhy +
               ". Open it in a web browser: " + page.toLocalFile().toStdString() + "\n",
           MESSAGE_LEVEL_WARNING);
}

void CZontaraApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame.data());
    dialog.exec();
}

std::string CZontaraApp::GetProductVersion() {
    return std::string(ZTR_PROJECT_VERSION) + " (" + ZTR_GIT_COMMIT + ")";
}

void CZontaraApp::SetStatusText(const std::string& strText) {
    if (m_pMainFrame != nullptr && m_pMainFrame->GetStatusBar() != nullptr) {
        m_pMainFrame->GetStatusBar()->showMessage(QString::fromStdString(strText));
    }
}

void CZontaraApp::SetIdleStatusText() {
    if (m_pMainFrame != nullptr && m_pMainFrame->GetStatusBar() != nullptr) {
        m_pMainFrame->GetStatusBar()->ShowIdleText();
    }
}
