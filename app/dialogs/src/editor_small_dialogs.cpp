#include "zontara/app/dialogs/editor_small_dialogs.h"

#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/editor/typed_text.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CBlockCommentDlg::CBlockCommentDlg(const std::string& strComment, QWidget* pParent)
    : QDialog(pParent), m_pText(new QPlainTextEdit(ztr::AnsiToQString(strComment))) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Comment"));
    m_pText->setObjectName(QString::number(kTextId));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(ztr::MakeOkCancel(*this));
}

std::string CBlockCommentDlg::GetComment() const {
    return StoredTextFromTyped(ztr::EditedPlainText(*m_pText));
}

CCommonTaskListDlg::CCommonTaskListDlg(const std::vector<std::string>& names, QWidget* pParent)
    : QDialog(pParent), m_pList(new QListWidget) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Compatible Common Tasks"));
    m_pList->setObjectName(QString::number(kListId));
    for (const std::string& strName : names)
        m_pList->addItem(QString::fromStdString(strName));
    m_pList->setCurrentRow(-1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList);
    pLayout->addWidget(ztr::MakeOkCancel(*this));
}

void CCommonTaskListDlg::accept() {
    m_nChosen = m_pList->selectedItems().isEmpty() ? -1 : m_pList->currentRow();
    QDialog::accept();
}

CUnrecoverableErrorDlg::CUnrecoverableErrorDlg(const std::string& strDumpPath, QWidget* pParent)
    : QDialog(pParent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Zontara System"));
    auto* pIcon = new QLabel;
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* pPath = new QLabel(QString::fromStdString(strDumpPath));
    pPath->setObjectName(QString::number(kPathId));
    pPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pTexts = new QVBoxLayout;
    pTexts->addWidget(new QLabel(QStringLiteral(
        "An unrecoverable error occured.\nA detailed description of the problem has been "
        "written in file")));
    pTexts->addWidget(pPath);
    pTexts->addWidget(new QLabel(QStringLiteral("The application will now terminate.")));
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon, 0, Qt::AlignTop);
    pRow->addLayout(pTexts, 1);
    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk = pButtons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pButtons);
}
