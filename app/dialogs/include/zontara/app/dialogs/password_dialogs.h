// The two dialogs of a patch's protection: a new password typed twice, and the password that
// removes the protection.
#pragma once

#include <QtWidgets/QDialog>

#include <string>

#include "platform/types.h"

class QLineEdit;

class CProtectionPasswordDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 199;
    static constexpr UINT kPasswordId = 1104;
    static constexpr UINT kConfirmId = 1103;
    static constexpr const char* kMismatchText = "Password confirmation failed";

    explicit CProtectionPasswordDlg(QWidget* pParent = nullptr);
    std::string GetPassword() const;
    // Two different texts: the error box, and the dialog stays open.
    void accept() override;

private:
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
};

class CEnterPasswordDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 200;
    static constexpr UINT kPasswordId = 1105;

    explicit CEnterPasswordDlg(QWidget* pParent = nullptr);
    std::string GetPassword() const;

private:
    QLineEdit* m_pPassword;
};

namespace ztr {

// Runs the dialog for a new password (bNew) or for the one that removes the protection; false
// when the user cancelled.
bool AskProtectionPassword(bool bNew, std::string& strPassword, QWidget* pParent = nullptr);

}  // namespace ztr
