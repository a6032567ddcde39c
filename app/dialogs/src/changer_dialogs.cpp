#include "zontara/app/dialogs/changer_dialogs.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/typed_text.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

namespace {

QLineEdit* NumberEdit(UINT nId) {
    auto* pEdit = new QLineEdit;
    pEdit->setObjectName(QString::number(nId));
    pEdit->setAlignment(Qt::AlignCenter);
    return pEdit;
}

}  // namespace

CPChangerBoundsDlg::CPChangerBoundsDlg(CPatchView* pPatch, QWidget* pParent)
    : QDialog(pParent),
      m_pPatch(pPatch),
      m_pLow(NumberEdit(kLowId)),
      m_pHigh(NumberEdit(kHighId)),
      m_pStep(NumberEdit(kStepId)),
      m_pDomain(new QLabel) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Set bounds for the ParamChanger"));
    setFont(ztr::DialogFont());
    m_pDomain->setObjectName(QString::number(kDomainId));
    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("Low Bound"), m_pLow);
    pForm->addRow(QStringLiteral("High Bound"), m_pHigh);
    pForm->addRow(QStringLiteral("Step"), m_pStep);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(m_pDomain);
    pLayout->addWidget(ztr::MakeOkCancel(*this));
}

void CPChangerBoundsDlg::InitDialog() {
    m_pLow->setText(QString::fromStdString(ztr::FormatG(m_dLow)));
    m_pHigh->setText(QString::fromStdString(ztr::FormatG(m_dHigh)));
    m_pStep->setText(QString::fromStdString(ztr::FormatG(m_dStep)));
    std::string text;
    if (m_bHasLow && m_bHasHigh)
        text = "Domain: [" + ztr::FormatG(m_dDomainLow) + ", " + ztr::FormatG(m_dDomainHigh) + "]";
    else if (m_bHasLow)
        text = "Domain: [" + ztr::FormatG(m_dDomainLow) + ", INF)";
    else if (m_bHasHigh)
        text = "Domain: (-INF, " + ztr::FormatG(m_dDomainHigh) + "]";
    else
        text = "Domain (-INF, INF)";
    m_pDomain->setText(QString::fromStdString(text));
}

QString CPChangerBoundsDlg::GetDomainText() const {
    return m_pDomain->text();
}

void CPChangerBoundsDlg::Report(const char* pszText) {
    CPatchData* pData = m_pPatch != nullptr ? m_pPatch->GetPatchData() : nullptr;
    if (pData != nullptr)
        pData->Report(0, pszText, MESSAGE_LEVEL_ERROR);
}

void CPChangerBoundsDlg::accept() {
    double dLow = 0.0;
    double dHigh = 0.0;
    double dStep = 0.0;
    for (auto [pEdit, pValue] :
         {std::pair{m_pLow, &dLow}, std::pair{m_pHigh, &dHigh}, std::pair{m_pStep, &dStep}}) {
        // As the dialog data exchange reads a number: blanks around it allowed.
        if (!ztr::ParseWholeDouble(pEdit->text().trimmed().toStdString(), false, pValue)) {
            auto* pBox =
                new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("Please enter a number."), QMessageBox::Ok, this);
            pBox->setAttribute(Qt::WA_DeleteOnClose);
            pBox->open();
            pEdit->setFocus();
            return;
        }
    }
    if (!(dLow < dHigh)) {
        Report("Incorrect interval.\n");
        return;
    }
    if ((m_bHasLow && dLow < m_dDomainLow) || (m_bHasHigh && dHigh > m_dDomainHigh)) {
        Report("Interval out of domain.\n");
        return;
    }
    if (dStep < 0) {
        Report("The step must be a positive real number.\n");
        return;
    }
    m_dLow = dLow;
    m_dHigh = dHigh;
    m_dStep = dStep;
    QDialog::accept();
}

CTextEditDlg::CTextEditDlg(Kind kind, const std::string& strText,
                           std::function<void(const std::string&)> apply, QWidget* pParent)
    : QDialog(pParent), m_pEdit(nullptr), m_apply(std::move(apply)) {
    setFont(ztr::DialogFont());
    const QString text = ztr::AnsiToQString(strText);
    if (kind == Kind::kTextLabel) {
        setObjectName(QStringLiteral("154"));
        setWindowTitle(QStringLiteral("Text Label"));
        // Labels keep their lines with CR LF, as patch files have them.
        auto* pEdit =
            new QPlainTextEdit(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(pEdit, &QPlainTextEdit::textChanged, this, [this] { OnChange(); });
        m_pEdit = pEdit;
    } else {
        const bool bCheckBox = kind == Kind::kCheckBoxLabel;
        setObjectName(bCheckBox ? QStringLiteral("169") : QStringLiteral("190"));
        setWindowTitle(bCheckBox ? QStringLiteral("Edit CheckBox Label")
                                 : QStringLiteral("Edit Command Label"));
        auto* pEdit = new QLineEdit(text);
        connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChange(); });
        m_pEdit = pEdit;
    }
    m_pEdit->setObjectName(QString::number(kEditId));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEdit);
    pLayout->addWidget(ztr::MakeOkCancel(*this));
}

std::string CTextEditDlg::GetText() const {
    if (auto* pPlain = qobject_cast<QPlainTextEdit*>(m_pEdit))
        return StoredTextFromTyped(
            ztr::EditedPlainText(*pPlain).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
            &m_bLossyWarned);
    return StoredTextFromTyped(static_cast<QLineEdit*>(m_pEdit)->text(), &m_bLossyWarned);
}

void CTextEditDlg::OnChange() {
    if (m_apply)
        m_apply(GetText());
}
