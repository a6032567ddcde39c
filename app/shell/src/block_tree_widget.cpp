#include "zontara/app/shell/block_tree_widget.h"

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// Label edits: Enter ends the edit only on a usable label; the end of an edit goes through the
// bar, which refuses labels that break its rules.
class CLabelDelegate : public QStyledItemDelegate {
public:
    CLabelDelegate(CTreeDlgBar& bar, QTreeWidget& tree)
        : QStyledItemDelegate(&tree), m_bar(bar), m_tree(tree) {}

    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::KeyPress) {
            auto* pKey = static_cast<QKeyEvent*>(pEvent);
            auto* pEdit = qobject_cast<QLineEdit*>(pObject);
            if (pEdit != nullptr &&
                (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) &&
                !CTreeDlgBar::IsValidLabel(pEdit->text())) {
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(pObject, pEvent);
    }

    void setModelData(QWidget* pEditor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
        QTreeWidgetItem* pItem = m_tree.currentItem();
        if (pEdit == nullptr || pItem == nullptr || m_tree.indexFromItem(pItem) != index ||
            (pEdit->text() == pItem->text(0) && !pEdit->isModified())) {
            return;
        }
        m_bar.EndLabelEdit(pItem, pEdit->text());
    }

private:
    CTreeDlgBar& m_bar;
    QTreeWidget& m_tree;
};

}  // namespace

CBlockTreeWidget::CBlockTreeWidget(CTreeDlgBar& bar, QWidget* pParent)
    : QTreeWidget(pParent), m_bar(bar) {
    setObjectName(QStringLiteral("BlockTree%1").arg(CTreeDlgBar::kTreeId));
    setHeaderHidden(true);
    setColumnCount(1);
    // Long labels scroll sideways rather than being cut.
    setTextElideMode(Qt::ElideNone);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // The fills sort the items in this order: set while the tree is empty, the order costs
    // nothing, where a first setting with the catalog in the tree would size the hidden header to
    // every item's text.
    header()->setSortIndicator(0, Qt::AscendingOrder);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CLabelDelegate(bar, *this));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Out of the tree a drag proposes a copy; within it the drop rule picks move or copy.
    setDefaultDropAction(Qt::CopyAction);
    // A dragged item held over a collapsed library for three ticks of 200 ms opens it.
    setAutoExpandDelay(600);
    setAutoScroll(true);
    setAutoScrollMargin(50);
}

void CBlockTreeWidget::keyPressEvent(QKeyEvent* pEvent) {
    if (currentItem() != nullptr && state() != QAbstractItemView::EditingState) {
        switch (pEvent->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_bar.Allocate();
                return;
            case Qt::Key_Delete:
                m_bar.DeleteSelected();
                return;
            case Qt::Key_F2:
                m_bar.RenameSelected();
                return;
            default:
                break;
        }
    }
    QTreeWidget::keyPressEvent(pEvent);
}

void CBlockTreeWidget::mousePressEvent(QMouseEvent* pEvent) {
    m_bPressed = pEvent->button() == Qt::LeftButton;
    QTreeWidget::mousePressEvent(pEvent);
}

void CBlockTreeWidget::mouseReleaseEvent(QMouseEvent* pEvent) {
    QTreeWidget::mouseReleaseEvent(pEvent);
    if (m_bPressed && pEvent->button() == Qt::LeftButton) {
        m_bPressed = false;
        m_bar.ShowDueBlockInfo();
    }
}

void CBlockTreeWidget::startDrag(Qt::DropActions supportedActions) {
    // The press began a drag, not a look at the item: the Block Info dialog would come up over
    // the patch the block is dragged to.
    m_bPressed = false;
    m_bar.DropDueBlockInfo();
    QTreeWidget::startDrag(supportedActions);
}

QStringList CBlockTreeWidget::mimeTypes() const {
    return {CTreeDlgBar::kMimeTreeItem};
}

QMimeData* CBlockTreeWidget::mimeData(const QList<QTreeWidgetItem*>& items) const {
    return items.isEmpty() ? nullptr : m_bar.MakeDragData(items.first());
}

QTreeWidgetItem* CBlockTreeWidget::DropTargetAt(const QPoint& ptViewport, bool* pbUsable) const {
    QTreeWidgetItem* pItem = itemAt(ptViewport);
    *pbUsable = pItem == nullptr || CTreeDlgBar::KindOf(pItem) == CTreeDlgBar::EKind::Library;
    return *pbUsable ? pItem : nullptr;
}

void CBlockTreeWidget::dragEnterEvent(QDragEnterEvent* pEvent) {
    // Only the tree's own items carry this type.
    if (pEvent->mimeData()->hasFormat(CTreeDlgBar::kMimeTreeItem)) {
        pEvent->acceptProposedAction();
        QTreeWidget::dragEnterEvent(pEvent);
    } else {
        pEvent->ignore();
    }
}

void CBlockTreeWidget::dragMoveEvent(QDragMoveEvent* pEvent) {
    // Let the view scroll and open libraries; the drop rule is the bar's.
    QTreeWidget::dragMoveEvent(pEvent);
    bool bUsable = false;
    DropTargetAt(pEvent->position().toPoint(), &bUsable);
    if (!bUsable || !pEvent->mimeData()->hasFormat(CTreeDlgBar::kMimeTreeItem)) {
        pEvent->ignore();
        return;
    }
    pEvent->setDropAction((pEvent->modifiers() & Qt::ControlModifier) ? Qt::CopyAction
                                                                      : Qt::MoveAction);
    pEvent->accept();
}

void CBlockTreeWidget::dropEvent(QDropEvent* pEvent) {
    bool bUsable = false;
    QTreeWidgetItem* pTarget = DropTargetAt(pEvent->position().toPoint(), &bUsable);
    const bool bCopy = (pEvent->modifiers() & Qt::ControlModifier) != 0;
    if (!bUsable) {
        m_bar.Beep();
        pEvent->ignore();
        return;
    }
    // The tree is rebuilt by the bar; Qt must not move any row itself.
    pEvent->setDropAction(Qt::IgnoreAction);
    pEvent->accept();
    m_bar.DropInTree(*pEvent->mimeData(), pTarget, bCopy);
}

void CBlockTreeWidget::contextMenuEvent(QContextMenuEvent* pEvent) {
    m_bar.ShowContextMenu(viewport()->mapFromGlobal(pEvent->globalPos()));
}
