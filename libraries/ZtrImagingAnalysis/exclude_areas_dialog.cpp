#include "exclude_areas_dialog.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "exclude_areas.h"
#include "platform/qt/message_event.h"

CExcludeAreasDlg* CExcludeAreasDlg::Open(CExcludeAreas* block) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    auto* dialog = new CExcludeAreasDlg(block);
    const CExcludeAreas::Record r = block->Snapshot();
    if (r.dialogX != CExcludeAreas::kNotPlaced)
        dialog->move(r.dialogX, r.dialogY);
    dialog->show();
    return dialog;
}

CExcludeAreasDlg::CExcludeAreasDlg(CExcludeAreas* block) : m_block(block) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(block->Label().c_str()));
    auto* layout = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kList));
    layout->addWidget(m_list, 0, 0, 4, 1);
    auto* mode = new QGroupBox(QStringLiteral("Rect mode"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    m_add = new QRadioButton(QStringLiteral("&Add"), mode);
    m_add->setObjectName(QString::number(kAdd));
    m_modify = new QRadioButton(QStringLiteral("&Modify"), mode);
    m_modify->setObjectName(QString::number(kModify));
    modeLayout->addWidget(m_add);
    modeLayout->addWidget(m_modify);
    layout->addWidget(mode, 0, 1);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_remove->setObjectName(QString::number(kRemove));
    layout->addWidget(m_remove, 1, 1);
    auto* background = new QPushButton(QStringLiteral("&Bgnd color..."), this);
    background->setObjectName(QString::number(kBackground));
    layout->addWidget(background, 2, 1);
    m_overlay = new QCheckBox(QStringLiteral("&Overlay"), this);
    m_overlay->setObjectName(QString::number(kOverlay));
    layout->addWidget(m_overlay, 3, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_add, &QRadioButton::clicked, this, [this] { m_block->SetAddMode(true); });
    connect(m_modify, &QRadioButton::clicked, this, [this] { m_block->SetAddMode(false); });
    connect(m_overlay, &QCheckBox::clicked, this,
            [this](bool checked) { m_block->SetOverlay(checked); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_block->RemoveSelected();
        UpdateModeButtons();
        FillList();
    });
    connect(background, &QPushButton::clicked, this, [this] { m_block->ChooseBackground(); });
    FillList();
    UpdateModeButtons();
}

CExcludeAreasDlg::~CExcludeAreasDlg() {
    if (m_block != nullptr)
        m_block->DialogClosed(this);
}

HWND CExcludeAreasDlg::Hwnd() {
    return ztr::ToHwnd(this);
}

void CExcludeAreasDlg::SavePosition() {
    if (m_block == nullptr)
        return;
    const QPoint corner = pos();
    m_block->Edit([&](CExcludeAreas::Record& r) {
        r.dialogX = corner.x();
        r.dialogY = corner.y();
    });
}

void CExcludeAreasDlg::RefreshLater() {
    QPointer<CExcludeAreasDlg> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_block != nullptr) {
                self->UpdateModeButtons();
                self->FillList();
            }
        },
        Qt::QueuedConnection);
}

void CExcludeAreasDlg::Close() {
    SavePosition();
    // The block forgets the dialog now: the window goes later, perhaps after the block.
    m_block = nullptr;
    close();
}

void CExcludeAreasDlg::closeEvent(QCloseEvent* event) {
    SavePosition();
    QDialog::closeEvent(event);
}

void CExcludeAreasDlg::FillList() {
    const CExcludeAreas::Record r = m_block->Snapshot();
    m_filling = true;
    m_list->clear();
    for (int i = 0; i < r.count; ++i) {
        const CExcludeAreas::Area& a = r.areas[i];
        m_list->addItem(QString::asprintf("(%i, %i)-(%i, %i)", a.left, a.top, a.right, a.bottom));
    }
    if (r.selected >= 0)
        m_list->setCurrentRow(r.selected);
    m_filling = false;
    OnSelectionChanged();
}

void CExcludeAreasDlg::UpdateModeButtons() {
    const CExcludeAreas::Record r = m_block->Snapshot();
    m_add->setChecked(r.addMode != 0);
    m_modify->setChecked(r.addMode == 0);
    m_overlay->setChecked(r.overlay != 0);
}

void CExcludeAreasDlg::OnSelectionChanged() {
    if (m_filling || m_block == nullptr)
        return;
    const int row = m_list->currentRow();
    m_block->SelectArea(row);
    m_remove->setEnabled(row >= 0);
}
