#include "zontara/app/dialogs/combo_items_dialog.h"

#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/editor/typed_text.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CComboBoxItemsDlg::CComboBoxItemsDlg(QWidget* pParent)
    : QDialog(pParent),
      m_pList(new QListWidget),
      m_pLabel(new QLineEdit),
      m_pValue(new QLineEdit),
      m_pSpin(new QSpinBox) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Edit ComboBox Items"));
    setFont(ztr::DialogFont());
    m_pList->setObjectName(QString::number(kListId));
    m_pLabel->setObjectName(QString::number(kLabelId));
    m_pValue->setObjectName(QString::number(kValueId));
    m_pValue->setAlignment(Qt::AlignCenter);
    m_pSpin->setObjectName(QStringLiteral("1047"));
    m_pSpin->setRange(-32767, 32767);
    m_pSpin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_pSpin->setFixedWidth(18);
    connect(m_pSpin, &QSpinBox::valueChanged, this,
            [this](int nValue) { m_pValue->setText(QString::number(nValue)); });

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("&Items")), 0, 0);
    pGrid->addWidget(m_pList, 1, 0, 6, 1);
    struct ButtonText {
        Button nId;
        const char* pszText;
    };
    const ButtonText buttons[] = {
        {kAdd, "&Add"},     {kInsert, "I&nsert"},    {kRemove, "&Remove"}, {kModify, "&Modify"},
        {kClear, "&Clear"}, {kReIndex, "&Re-Index"}, {kUp, "&Up"},         {kDown, "&Down"}};
    int nRow = 1;
    int nColumn = 1;
    for (const ButtonText& button : buttons) {
        auto* pButton = new QPushButton(QString::fromLatin1(button.pszText));
        pButton->setObjectName(QString::number(button.nId));
        pButton->setAutoDefault(false);
        const Button nId = button.nId;
        connect(pButton, &QPushButton::clicked, this, [this, nId] { OnButton(nId); });
        pGrid->addWidget(pButton, nRow, nColumn);
        if (++nColumn > 2) {
            nColumn = 1;
            ++nRow;
        }
    }
    auto* pFields = new QGridLayout;
    pFields->addWidget(new QLabel(QStringLiteral("&Label")), 0, 0);
    pFields->addWidget(m_pLabel, 0, 1, 1, 2);
    pFields->addWidget(new QLabel(QStringLiteral("&Value")), 1, 0);
    pFields->addWidget(m_pValue, 1, 1);
    pFields->addWidget(m_pSpin, 1, 2);
    QDialogButtonBox* pOkCancel = ztr::MakeOkCancel(*this);
    auto* pWarning = new QLabel(QStringLiteral(
        "Warning: items with value out of the range imposed by the patch will not be displayed"));
    pWarning->setWordWrap(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pFields);
    pLayout->addWidget(pWarning);
    pLayout->addWidget(pOkCancel);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
}

void CComboBoxItemsDlg::SetItems(const CComboItemArray& items) {
    m_items.Copy(items);
    RefillList();
    m_pValue->clear();
}

void CComboBoxItemsDlg::Beep() {
    ++m_nBeeps;
    QApplication::beep();
}

std::unique_ptr<CComboItem> CComboBoxItemsDlg::ReadItem() {
    const std::string strLabel = StoredTextFromTyped(m_pLabel->text());
    double dValue = 0.0;
    if (strLabel.empty() ||
        !ztr::ParseWholeDouble(m_pValue->text().toStdString(), false, &dValue)) {
        Beep();
        return nullptr;
    }
    return std::make_unique<CComboItem>(strLabel, dValue);
}

void CComboBoxItemsDlg::ShowSelected() {
    const int nRow = m_pList->currentRow();
    const CComboItem* pItem = nRow >= 0 && nRow < m_items.GetSize() ? m_items.GetAt(nRow) : nullptr;
    if (pItem == nullptr)
        return;
    m_pLabel->setText(ztr::AnsiToQString(pItem->GetLabel()));
    m_pValue->setText(QString::fromStdString(ztr::FormatG(pItem->GetValue())));
}

void CComboBoxItemsDlg::RefillList() {
    const int nSelected = m_pList->currentRow();
    const QSignalBlocker blocker(m_pList);
    m_pList->clear();
    for (int i = 0; i < m_items.GetSize(); ++i) {
        const CComboItem* pItem = m_items.GetAt(i);
        m_pList->addItem(ztr::AnsiToQString(pItem != nullptr ? pItem->Format() : std::string()));
    }
    if (nSelected >= 0 && m_pList->count() > 0)
        m_pList->setCurrentRow(std::min(nSelected, m_pList->count() - 1));
    ShowSelected();
}

void CComboBoxItemsDlg::Swap(int nFirst, int nSecond) {
    const CComboItem* pFirst = m_items.GetAt(nFirst);
    const CComboItem* pSecond = m_items.GetAt(nSecond);
    const std::string strFirst = pFirst->GetLabel();
    const double dFirst = pFirst->GetValue();
    m_items.SetItem(nFirst, pSecond->GetLabel(), pSecond->GetValue());
    m_items.SetItem(nSecond, strFirst, dFirst);
}

void CComboBoxItemsDlg::OnButton(Button nButton) {
    const int nSelected = m_pList->currentRow();
    const int nCount = m_items.GetSize();
    const bool bSelected = nSelected >= 0 && nSelected < nCount;
    switch (nButton) {
        case kAdd: {
            std::unique_ptr<CComboItem> pItem = ReadItem();
            if (!pItem)
                return;
            m_items.Add(pItem->GetLabel(), pItem->GetValue());
            break;
        }
        case kInsert:
        case kModify: {
            if (!bSelected) {
                Beep();
                return;
            }
            std::unique_ptr<CComboItem> pItem = ReadItem();
            if (!pItem)
                return;
            if (nButton == kModify) {
                m_items.ReplaceItem(nSelected, std::move(pItem));
                break;
            }
            m_items.SetSize(nCount + 1);
            for (int i = nCount; i > nSelected; --i) {
                const CComboItem* pPrevious = m_items.GetAt(i - 1);
                m_items.SetItem(i, pPrevious->GetLabel(), pPrevious->GetValue());
            }
            m_items.ReplaceItem(nSelected, std::move(pItem));
            break;
        }
        case kRemove:
            if (!bSelected) {
                Beep();
                return;
            }
            for (int i = nSelected; i + 1 < nCount; ++i) {
                const CComboItem* pNext = m_items.GetAt(i + 1);
                m_items.SetItem(i, pNext->GetLabel(), pNext->GetValue());
            }
            m_items.SetSize(nCount - 1);
            break;
        case kClear:
            m_pList->clear();
            m_items.RemoveAll();
            return;
        case kReIndex:
            for (int i = 0; i < nCount; ++i)
                m_items.SetItem(i, m_items.GetAt(i)->GetLabel(), i);
            break;
        case kUp:
        case kDown: {
            const int nOther = nButton == kUp ? nSelected - 1 : nSelected + 1;
            if (!bSelected || nOther < 0 || nOther >= nCount) {
                Beep();
                return;
            }
            Swap(nSelected, nOther);
            RefillList();
            m_pList->setCurrentRow(nOther);
            return;
        }
    }
    RefillList();
}
