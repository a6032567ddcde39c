// The tree control of the block tree bar: a QTreeWidget that hands its keys, drags, drops, label
// edits and context menu to the bar.
#pragma once

#include <QtWidgets/QTreeWidget>

class CTreeDlgBar;

class CBlockTreeWidget : public QTreeWidget {
public:
    explicit CBlockTreeWidget(CTreeDlgBar& bar, QWidget* pParent = nullptr);

    // Where a drop at the viewport point would go: a library item, or NULL for the top level.
    // *pbUsable is false over an item that is not a library.
    QTreeWidgetItem* DropTargetAt(const QPoint& ptViewport, bool* pbUsable) const;
    // A label is being edited.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // The left button went down on the tree and has not come up, nor started a drag.
    bool IsPressed() const { return m_bPressed; }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CTreeDlgBar& m_bar;
    bool m_bPressed = false;
};
