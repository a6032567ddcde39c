#include "keyboard_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "custom_key_list.h"
#include "keyboard_block.h"

namespace {

// The fields the three check boxes stand for, in their order.
enum Field { kRelease = 0, kPress = 1, kBypass = 2 };

std::uint8_t& FieldOf(ztr::io::CustomKey& key, int field) {
    return field == kRelease ? key.onRelease : field == kPress ? key.onPress : key.bypass;
}

}  // namespace

CKeyBoardDlg::CKeyBoardDlg(CKeyBoard* block) : m_block(block) {
    auto* layout = new QGridLayout(this);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("22000"));
    m_code->setMaxLength(3);
    m_code->setValidator(new QIntValidator(0, 999, m_code));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("22002"));
    m_add = new QPushButton(QStringLiteral("Aggiungi"));
    m_add->setObjectName(QStringLiteral("22003"));
    m_delete = new QPushButton(QStringLiteral("Cancella"));
    m_delete->setObjectName(QStringLiteral("22004"));
    const char* labels[3] = {"WM_KEYUP", "WM_KEYDOWN", "BYPASS"};
    for (int k = 0; k < 3; ++k) {
        m_checks[k] = new QCheckBox(QString::fromLatin1(labels[k]));
        m_checks[k]->setObjectName(QString::number(22005 + k));
        connect(m_checks[k], &QCheckBox::clicked, this, [this, k] { Toggle(k); });
    }
    layout->addWidget(m_code, 0, 0);
    layout->addWidget(m_add, 0, 1);
    layout->addWidget(m_list, 1, 0, 4, 1);
    layout->addWidget(m_delete, 1, 1);
    for (int k = 0; k < 3; ++k) {
        layout->addWidget(m_checks[k], 2 + k, 1);
    }
    connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    Fill(0);
    Refresh();
}

void CKeyBoardDlg::Fill(int select) {
    const std::vector<ztr::io::CustomKey> keys = m_block->CustomKeys();
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const ztr::io::CustomKey& key : keys) {
        m_list->addItem(QString::fromLatin1(ztr::io::CustomKeyLine(key.vk).c_str()));
    }
    if (!keys.empty() && select >= 0) {
        m_list->setCurrentRow(select);
    }
    ShowSelected();
}

void CKeyBoardDlg::ShowSelected() {
    const std::vector<ztr::io::CustomKey> keys = m_block->CustomKeys();
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(keys.size())) {
        return;
    }
    ztr::io::CustomKey key = keys[static_cast<std::size_t>(row)];
    for (int k = 0; k < 3; ++k) {
        m_checks[k]->setChecked(FieldOf(key, k) != 0);
    }
}

void CKeyBoardDlg::Refresh() {
    const bool stopped = m_block->IsStopped();
    const bool lines = m_list->count() > 0;
    m_add->setEnabled(stopped);
    m_code->setEnabled(stopped);
    m_delete->setEnabled(stopped && lines);
    for (QCheckBox* check : m_checks) {
        check->setEnabled(lines);
    }
}

void CKeyBoardDlg::Add() {
    if (m_code->text().isEmpty()) {
        return;
    }
    const int vk = m_code->text().toInt();
    m_code->clear();
    std::vector<ztr::io::CustomKey> keys = m_block->CustomKeys();
    const int at = ztr::io::AddCustomKey(keys, vk);
    m_block->SetCustomKeys(keys);
    Fill(at);
    m_block->NotifyCustomKeysChanged();
    Refresh();
}

void CKeyBoardDlg::Delete() {
    const int row = m_list->currentRow();
    if (row < 0) {
        return;
    }
    std::vector<ztr::io::CustomKey> keys = m_block->CustomKeys();
    const int select = ztr::io::RemoveCustomKey(keys, row);
    m_block->SetCustomKeys(keys);
    Fill(select);
    m_block->NotifyCustomKeysChanged();
    Refresh();
}

void CKeyBoardDlg::Toggle(int field) {
    const int row = m_list->currentRow();
    std::vector<ztr::io::CustomKey> keys = m_block->CustomKeys();
    if (row < 0 || row >= static_cast<int>(keys.size())) {
        return;
    }
    std::uint8_t& value = FieldOf(keys[static_cast<std::size_t>(row)], field);
    value = value != 0 ? 0 : 1;
    m_block->SetCustomKeys(keys);
    m_block->NotifyCustomKeysChanged();
}
