// The questions a document asks through its host, as a program with a screen asks them. An
// unattended program (hidden, or ending on a signal) asks nothing: it takes No, cancels the file
// and password prompts, and shows no error.
#include "zontara/app/shell/document_host.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "zontara/app/dialogs/password_dialogs.h"
#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kCaption = "Zontara System";

}  // namespace

EDocumentAnswer IDocumentHost::Ask(const std::string& strText, bool bCancel, bool bDefaultNo) {
    if (IsUnattended())
        return EDocumentAnswer::No;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (bCancel)
        buttons |= QMessageBox::Cancel;
    const auto answer =
        QMessageBox::warning(nullptr, kCaption, QString::fromStdString(strText), buttons,
                             bDefaultNo ? QMessageBox::No : QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return EDocumentAnswer::Yes;
    return answer == QMessageBox::No ? EDocumentAnswer::No : EDocumentAnswer::Cancel;
}

void IDocumentHost::ShowError(const std::string& strText) {
    if (!IsUnattended())
        QMessageBox::critical(nullptr, kCaption, QString::fromStdString(strText));
}

bool IDocumentHost::PromptSavePath(std::string& strPath, bool bReplace) {
    if (IsUnattended())
        return false;
    const QString path = QFileDialog::getSaveFileName(
        nullptr, bReplace ? "Save As" : "Save Copy As", QString::fromStdString(strPath),
        QString(CDocumentManager::kFilter));
    if (path.isEmpty())
        return false;
    strPath = path.toStdString();
    return true;
}

bool IDocumentHost::AskPassword(bool bNew, std::string& strPassword) {
    if (IsUnattended())
        return false;
    return ztr::AskProtectionPassword(bNew, strPassword);
}

namespace {

// The report dialog of a document; its file errors are shown as the document's are.
class CDocumentProfilingDlg : public CPatchProfilingDlg {
public:
    CDocumentProfilingDlg(IDocumentHost& host, CZontaraDoc& document, BOOL bTabular)
        : CPatchProfilingDlg(document.GetPatchView(), document.GetTitle(), document.GetPathName(),
                             bTabular, host.GetMainFrame()),
          m_host(host) {}
    void ShowError(const std::string& strText) override { m_host.ShowError(strText); }

private:
    IDocumentHost& m_host;
};

void ShowProfilingDialog(IDocumentHost& host, CZontaraDoc& document, BOOL bTabular) {
    if (host.IsUnattended())
        return;
    CDocumentProfilingDlg dialog(host, document, bTabular);
    dialog.exec();
}

}  // namespace

bool IDocumentHost::ExportProfilingLog(CZontaraDoc& document) {
    CDocumentProfilingDlg dialog(*this, document, FALSE);
    return dialog.AutoExport() != FALSE;
}

void IDocumentHost::ShowProfilingSummary(CZontaraDoc& document) {
    ShowProfilingDialog(*this, document, FALSE);
}

void IDocumentHost::ShowProfilingTable(CZontaraDoc& document) {
    ShowProfilingDialog(*this, document, TRUE);
}
