// The questions a document asks through its host, as a program with a screen asks them. A hidden
// program asks nothing: it takes No, cancels the file and password prompts, and shows no error.
#include "zontara/app/document_host.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "zontara/app/document_manager.h"
#include "zontara/app/password_dialogs.h"

namespace {

constexpr const char* kCaption = "Zontara System";

}  // namespace

EDocumentAnswer IDocumentHost::Ask(const std::string& strText, bool bCancel, bool bDefaultNo) {
    if (IsHidden())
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
    if (!IsHidden())
        QMessageBox::critical(nullptr, kCaption, QString::fromStdString(strText));
}

bool IDocumentHost::PromptSavePath(std::string& strPath, bool bReplace) {
    if (IsHidden())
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
    if (IsHidden())
        return false;
    return ztr::AskProtectionPassword(bNew, strPassword);
}

bool IDocumentHost::ExportProfilingLog(CZontaraDoc& /*document*/) {
    return true;
}

void IDocumentHost::ShowProfilingSummary(CZontaraDoc& /*document*/) {}
