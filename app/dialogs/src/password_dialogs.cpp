#include "zontara/app/dialogs/password_dialogs.h"

#include "zontara/app/dialogs/dialog_parts.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

QLineEdit* PasswordEdit(UINT nId, QWidget* pParent) {
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QString::number(nId));
    pEdit->setEchoMode(QLineEdit::Password);
    return pEdit;
}

void AddButtons(QDialog& dialog, QFormLayout& layout) {
    layout.addRow(ztr::MakeOkCancel(dialog));
}

}  // namespace

CProtectionPasswordDlg::CProtectionPasswordDlg(QWidget* pParent)
    : QDialog(pParent),
      m_pPassword(PasswordEdit(kPasswordId, this)),
      m_pConfirm(PasswordEdit(kConfirmId, this)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Protection Password"));
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("Password"), m_pPassword);
    pLayout->addRow(QStringLiteral("Confirm password"), m_pConfirm);
    AddButtons(*this, *pLayout);
}

std::string CProtectionPasswordDlg::GetPassword() const {
    return m_pPassword->text().toStdString();
}

void CProtectionPasswordDlg::accept() {
    if (m_pPassword->text() != m_pConfirm->text()) {
        // Window-modal and not waited for: the dialog stays open behind it.
        auto* pBox = new QMessageBox(QMessageBox::Critical, windowTitle(),
                                     QString::fromLatin1(kMismatchText), QMessageBox::Ok, this);
        pBox->setAttribute(Qt::WA_DeleteOnClose);
        pBox->open();
        return;
    }
    QDialog::accept();
}

CEnterPasswordDlg::CEnterPasswordDlg(QWidget* pParent)
    : QDialog(pParent), m_pPassword(PasswordEdit(kPasswordId, this)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Enter Password"));
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(m_pPassword);
    AddButtons(*this, *pLayout);
}

std::string CEnterPasswordDlg::GetPassword() const {
    return m_pPassword->text().toStdString();
}

bool ztr::AskProtectionPassword(bool bNew, std::string& strPassword, QWidget* pParent) {
    if (bNew) {
        CProtectionPasswordDlg dialog(pParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        strPassword = dialog.GetPassword();
        return true;
    }
    CEnterPasswordDlg dialog(pParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    strPassword = dialog.GetPassword();
    return true;
}
