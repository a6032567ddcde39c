#include "zontara/app/shell/blocks_list.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include "platform/profile.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/block_tree_images.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/tool_window_rect.h"
#include "zontara/core/block_instance.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kColumnEntries[] = {"Col1", "Col2", "Col3", "Col4"};
constexpr int kColumnDefaults[] = {30, 70, 180, 200};
constexpr int kRoleBlockView = Qt::UserRole;

// A pin drawn here: upright while pinned, lying while not.
QIcon PinIcon(bool bPinned) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(200, 40, 40));
    if (bPinned) {
        painter.drawEllipse(5, 1, 6, 6);
        painter.drawLine(8, 7, 8, 15);
    } else {
        painter.drawEllipse(1, 5, 6, 6);
        painter.drawLine(7, 8, 15, 8);
    }
    return QIcon(pixmap);
}

}  // namespace

bool CPatchBlocksDlg::ReadPinned() {
    return ztr::GetProfileInt(kSection, "pinned", 0) != 0;
}

CPatchBlocksDlg::CPatchBlocksDlg(QWidget* pParent, bool bHidden)
    : QDialog(pParent, Qt::Tool),
      m_pList(new QTreeWidget(this)),
      m_pPin(new QToolButton(this)),
      m_bHidden(bHidden),
      m_bPinned(ReadPinned()) {
    setWindowTitle(QString::fromUtf8(kTitle));
    m_saved = ToolWindowRect::Read(kSection);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i] =
            static_cast<int>(ztr::GetProfileInt(kSection, kColumnEntries[i], kColumnDefaults[i]));
    }
    m_pPin->setCheckable(true);
    m_pPin->setGeometry(2, 2, 20, 20);
    SetPinned(m_bPinned);
    connect(m_pPin, &QToolButton::clicked, this, [this] { SetPinned(!m_bPinned); });

    m_pList->setObjectName(QStringLiteral("ctl%1").arg(kListId));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setHeaderLabels({QString(), "Label", "Type", "Comment"});
    for (int i = 0; i < 4; ++i) {
        m_pList->setColumnWidth(i, m_columns[static_cast<std::size_t>(i)]);
    }
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* pItem, int) {
        auto* pView =
            reinterpret_cast<CBlockView*>(pItem->data(0, kRoleBlockView).value<quintptr>());
        if (pView != nullptr) {
            pView->ShowParamsDialog();
        }
    });
    resize(500, 260);
}

CPatchBlocksDlg::~CPatchBlocksDlg() {
    SaveColumns();
    ToolWindowRect::Write(kSection, geometry());
    ztr::WriteProfileInt(kSection, "pinned", m_bPinned ? 1 : 0);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        ztr::WriteProfileInt(kSection, kColumnEntries[i], m_columns[i]);
    }
}

void CPatchBlocksDlg::SaveColumns() {
    for (int i = 0; i < 4; ++i) {
        m_columns[static_cast<std::size_t>(i)] = m_pList->columnWidth(i);
    }
}

void CPatchBlocksDlg::SetPinned(bool bPinned) {
    m_bPinned = bPinned;
    m_pPin->setChecked(bPinned);
    m_pPin->setIcon(PinIcon(bPinned));
}

void CPatchBlocksDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (m_bPlaced) {
        return;
    }
    m_bPlaced = true;
    ToolWindowRect::Restore(*this, m_saved, true);
}

void CPatchBlocksDlg::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    m_pList->setGeometry(kListLeft, kListTop, width() - kListLeft, height() - kListTop);
}

void CPatchBlocksDlg::changeEvent(QEvent* pEvent) {
    QDialog::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow() && !m_bPinned &&
        !m_bClosing && isVisible()) {
        m_bClosing = true;
        close();
        m_bClosing = false;
    }
}

void CPatchBlocksDlg::closeEvent(QCloseEvent* pEvent) {
    SaveColumns();
    m_pPatchView = nullptr;
    QDialog::closeEvent(pEvent);
}

void CPatchBlocksDlg::SetPatchView(CPatchView* pPatchView) {
    if (pPatchView == m_pPatchView && m_bHidden) {
        return;
    }
    m_pPatchView = pPatchView;
    Fill();
}

void CPatchBlocksDlg::OnPatchChanged(const CPatchView* pPatchView) {
    if (pPatchView != nullptr && pPatchView == m_pPatchView)
        Fill();
}

void CPatchBlocksDlg::Fill() {
    m_pList->setUpdatesEnabled(false);
    m_pList->clear();
    if (m_pPatchView != nullptr) {
        const QIcon blockIcon = BlockTreeImages::Icon(2);
        for (CObjectView* pObject : m_pPatchView->GetObjects()) {
            auto* pView = dynamic_cast<CBlockView*>(pObject);
            CBlockInstance* pInstance = pView ? pView->GetBlockInstance() : nullptr;
            if (pInstance == nullptr || !pInstance->IsShownInList()) {
                continue;
            }
            auto* pItem = new QTreeWidgetItem(m_pList);
            pItem->setIcon(0, blockIcon);
            pItem->setData(0, kRoleBlockView,
                           QVariant::fromValue(reinterpret_cast<quintptr>(pView)));
            pItem->setText(1, ztr::AnsiToQString(pInstance->GetLabel()));
            pItem->setText(2, ztr::AnsiToQString(pInstance->GetName()));
            pItem->setText(3, ztr::AnsiToQString(pView->GetComment()));
        }
    }
    m_pList->setUpdatesEnabled(true);
}
