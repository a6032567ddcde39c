#include "multi_colour_dialog.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extract_mult_colors.h"
#include "platform/qt/message_event.h"

namespace {

struct NumberField {
    const char* name;
    int id;
    bool integer;
    double low;
    double high;
};

constexpr NumberField kFields[6] = {
    {"Hue", CMultColorDlg::kHue, false, -180, 180},
    {"Sat", CMultColorDlg::kSat, false, 0, 1},
    {"dH", CMultColorDlg::kDH, false, 0, 360},
    {"dS", CMultColorDlg::kDS, false, 0, 1},
    {"SrcWidth", CMultColorDlg::kSrcWidth, true, 0, 10000},
    {"SrcHeight", CMultColorDlg::kSrcHeight, true, 0, 10000},
};

QString Text(double value, bool integer) {
    char text[64];
    if (integer)
        std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}

}  // namespace

CMultColorDlg* CMultColorDlg::Open(CExtractMultColors* block) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    auto* dialog = new CMultColorDlg(block);
    dialog->show();
    return dialog;
}

CMultColorDlg::CMultColorDlg(CExtractMultColors* block) : m_block(block) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_caption = block->Label();
    auto* layout = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kList));
    layout->addWidget(m_list);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_label = new QLineEdit(this);
    m_label->setObjectName(QString::number(kLabel));
    m_label->setMaxLength(79);
    form->addRow(QStringLiteral("Label"), m_label);
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(kFields[i].id));
        form->addRow(QString::fromLatin1(kFields[i].name), edit);
        m_numbers[static_cast<std::size_t>(i)] = edit;
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    }
    connect(m_label, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    m_rect = new QCheckBox(QStringLiteral("Calculate bounding rectangle"), this);
    m_rect->setObjectName(QString::number(kCalculateRect));
    right->addLayout(form);
    right->addWidget(m_rect);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_add->setObjectName(QString::number(kAdd));
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_remove->setObjectName(QString::number(kRemove));
    auto* modify = new QPushButton(QStringLiteral("&Modify"), this);
    modify->setObjectName(QString::number(kModify));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(modify);
    right->addLayout(buttons);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Blob count:"), this));
    m_count = new QLabel(this);
    m_count->setObjectName(QString::number(kCount));
    countRow->addWidget(m_count);
    right->addLayout(countRow);
    layout->addLayout(right);
    connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(modify, &QPushButton::clicked, this, [this] { Modify(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    m_add->setEnabled(!block->Running());
    m_remove->setEnabled(!block->Running());
    FillList();
}

CMultColorDlg::~CMultColorDlg() {
    if (m_block != nullptr)
        m_block->DialogClosed(this);
}

HWND CMultColorDlg::Hwnd() {
    return ztr::ToHwnd(this);
}

void CMultColorDlg::Close() {
    m_block = nullptr;
    close();
}

void CMultColorDlg::ShowSelectedLater() {
    QPointer<CMultColorDlg> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_block != nullptr)
                self->ShowFields(self->m_block->Snapshot().selected);
        },
        Qt::QueuedConnection);
}

void CMultColorDlg::SetRunningLater(bool running) {
    QPointer<CMultColorDlg> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, running] {
            if (self) {
                self->m_add->setEnabled(!running);
                self->m_remove->setEnabled(!running);
            }
        },
        Qt::QueuedConnection);
}

void CMultColorDlg::FillList() {
    const CExtractMultColors::Record r = m_block->Snapshot();
    m_filling = true;
    m_list->clear();
    for (int i = 0; i < r.count; ++i)
        m_list->addItem(QString::fromLatin1(r.blobs[i].label));
    m_list->setCurrentRow(r.selected);
    m_count->setText(QString::number(r.count));
    m_filling = false;
    ShowFields(r.selected);
}

void CMultColorDlg::OnSelectionChanged() {
    if (m_filling || m_block == nullptr)
        return;
    const int row = m_list->currentRow();
    m_block->Edit([&](CExtractMultColors::Record& r) { r.selected = row; });
    ShowFields(row);
}

void CMultColorDlg::ShowFields(int index) {
    const CExtractMultColors::Record r = m_block->Snapshot();
    const CExtractMultColors::Blob blob =
        index >= 0 && index < r.count ? r.blobs[index] : CExtractMultColors::NewBlob();
    m_label->setText(QString::fromLatin1(blob.label));
    const double values[6] = {blob.hue,
                              blob.sat,
                              blob.dH,
                              blob.dS,
                              static_cast<double>(blob.srcWidth),
                              static_cast<double>(blob.srcHeight)};
    for (int i = 0; i < 6; ++i)
        m_numbers[static_cast<std::size_t>(i)]->setText(Text(values[i], kFields[i].integer));
    m_rect->setChecked(blob.drawRect != 0);
    SetModified(false);
}

bool CMultColorDlg::ReadFields(int index) {
    double values[6] = {};
    for (int i = 0; i < 6; ++i) {
        const NumberField& f = kFields[i];
        const std::string text = m_numbers[static_cast<std::size_t>(i)]->text().toStdString();
        char* end = nullptr;
        errno = 0;
        const double value = f.integer ? static_cast<double>(std::strtol(text.c_str(), &end, 10))
                                       : std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE) {
            m_block->Report(f.integer ? "Invalid integer in field.\n"
                                      : "Invalid double in field.\n");
            return false;
        }
        if (value < f.low || value > f.high) {
            char message[96];
            if (f.integer)
                std::snprintf(message, sizeof message,
                              "Integer field out of interval; must be [%i,%i].\n",
                              static_cast<int>(f.low), static_cast<int>(f.high));
            else
                std::snprintf(message, sizeof message,
                              "Double field out of interval; must be [%g,%g].\n", f.low, f.high);
            m_block->Report(message);
            return false;
        }
        values[i] = value;
    }
    const std::string label = m_label->text().left(79).toStdString();
    const bool rect = m_rect->isChecked();
    m_block->Edit([&](CExtractMultColors::Record& r) {
        CExtractMultColors::Blob& blob = r.blobs[index];
        std::memset(blob.label, 0, sizeof blob.label);
        std::strncpy(blob.label, label.c_str(), sizeof blob.label - 1);
        blob.hue = values[0];
        blob.sat = values[1];
        blob.dH = values[2];
        blob.dS = values[3];
        blob.srcWidth = static_cast<std::int32_t>(values[4]);
        blob.srcHeight = static_cast<std::int32_t>(values[5]);
        blob.drawRect = rect ? 1 : 0;
    });
    return true;
}

void CMultColorDlg::Add() {
    if (m_block == nullptr || m_block->Running())
        return;
    const CExtractMultColors::Record before = m_block->Snapshot();
    if (before.count >= CExtractMultColors::kMaxBlobs) {
        char message[64];
        std::snprintf(message, sizeof message, "Exceeded the maximum of %i blobs.\n",
                      CExtractMultColors::kMaxBlobs);
        m_block->Report(message);
        return;
    }
    const int index = before.count;
    m_block->Edit([&](CExtractMultColors::Record& r) {
        r.blobs[index] = CExtractMultColors::NewBlob();
        r.count = index + 1;
        r.selected = index;
    });
    if (!ReadFields(index)) {
        m_block->Edit([&](CExtractMultColors::Record& r) {
            r.count = before.count;
            r.selected = before.selected;
        });
    }
    FillList();
}

void CMultColorDlg::Modify() {
    if (m_block == nullptr)
        return;
    const int row = m_list->currentRow();
    if (row < 0) {
        Add();
        return;
    }
    if (ReadFields(row))
        FillList();
}

void CMultColorDlg::Remove() {
    if (m_block == nullptr || m_block->Running())
        return;
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_block->Edit([&](CExtractMultColors::Record& r) {
        if (row >= r.count)
            return;
        std::memmove(
            &r.blobs[row], &r.blobs[row + 1],
            sizeof(CExtractMultColors::Blob) * static_cast<std::size_t>(r.count - row - 1));
        --r.count;
        if (r.selected >= r.count)
            r.selected = r.count - 1;
    });
    FillList();
}

void CMultColorDlg::SetModified(bool modified) {
    setWindowTitle(QString::fromLatin1((m_caption + (modified ? " < MODIFIED >" : "")).c_str()));
}
