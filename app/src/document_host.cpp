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
#include "zontara/app/source_version.h"

ZTR_SOURCE_VERSION()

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
    QDialog dialog;
    dialog.setWindowTitle(bNew ? "Protection Password" : "Enter Password");
    auto* pLayout = new QFormLayout(&dialog);
    auto* pPassword = new QLineEdit(&dialog);
    pPassword->setEchoMode(QLineEdit::Password);
    pLayout->addRow("Password", pPassword);
    QLineEdit* pConfirm = nullptr;
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    if (bNew) {
        pConfirm = new QLineEdit(&dialog);
        pConfirm->setEchoMode(QLineEdit::Password);
        pLayout->addRow("Confirm password", pConfirm);
        // A new password is taken only when both fields agree.
        const auto check = [pPassword, pConfirm, pButtons] {
            pButtons->button(QDialogButtonBox::Ok)
                ->setEnabled(pPassword->text() == pConfirm->text());
        };
        QObject::connect(pPassword, &QLineEdit::textChanged, &dialog, check);
        QObject::connect(pConfirm, &QLineEdit::textChanged, &dialog, check);
    }
    pLayout->addRow(pButtons);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    strPassword = pPassword->text().toStdString();
    return true;
}

bool IDocumentHost::ExportProfilingLog(CZontaraDoc& /*document*/) {
    return false;
}

void IDocumentHost::ShowProfilingSummary(CZontaraDoc& /*document*/) {}
