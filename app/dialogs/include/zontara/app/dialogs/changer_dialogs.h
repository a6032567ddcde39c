// The dialogs that edit the settings of in-patch controls: the interval and step of a changer
// against the domain of its parameters, and the texts of a label, a check box and a command
// control. They edit and check; the commands that open them apply and record the change.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <string>

#include "platform/types.h"

class CPatchView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CPChangerBoundsDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 162;
    static constexpr UINT kLowId = 1033;
    static constexpr UINT kHighId = 1034;
    static constexpr UINT kStepId = 1035;
    static constexpr UINT kDomainId = 1038;

    // pPatch: where refusals are reported (may be null).
    CPChangerBoundsDlg(CPatchView* pPatch, QWidget* pParent = nullptr);

    double m_dLow = 0.0;
    double m_dHigh = 0.0;
    double m_dStep = 0.0;
    double m_dDomainLow = 0.0;
    double m_dDomainHigh = 0.0;
    BOOL m_bHasLow = FALSE;
    BOOL m_bHasHigh = FALSE;

    // Fills the edits and the domain line from the members (call before showing).
    void InitDialog();
    // Checks the interval; the dialog stays open on a refusal.
    void accept() override;
    QString GetDomainText() const;

private:
    void Report(const char* pszText);

    CPatchView* m_pPatch;
    QLineEdit* m_pLow;
    QLineEdit* m_pHigh;
    QLineEdit* m_pStep;
    QLabel* m_pDomain;
};

// A dialog with one edit box whose every change is handed to the edited object at once.
class CTextEditDlg : public QDialog {
public:
    enum class Kind { kTextLabel, kCheckBoxLabel, kCommandLabel };

    // The object's operation called with the text at every change.
    CTextEditDlg(Kind kind, const std::string& strText,
                 std::function<void(const std::string&)> apply, QWidget* pParent = nullptr);
    std::string GetText() const;
    // The edit box (a multi-line one for text labels).
    QWidget* GetEdit() const { return m_pEdit; }

    static constexpr UINT kEditId = 1031;

private:
    void OnChange();

    QWidget* m_pEdit;
    std::function<void(const std::string&)> m_apply;
    // The text is read at every key: a character the code page cannot hold is reported once.
    mutable bool m_bLossyWarned = false;
};
