#include "folder_list_widget.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>

namespace ztr::freeframe_registrar {

namespace {

constexpr int kIconSize = 16;
constexpr int kMargin = 4;

int LevelOf(const QModelIndex& index) {
    return static_cast<int>(index.data(CFolderListWidget::kWordRole).toUInt() & 0xFFFF);
}

// The items drawn by hand: indentation, icon, text, selection and focus.
class CFolderItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        painter->save();
        if (selected) {
            painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
        }
        const int left = option.rect.left() + kMargin + CFolderListWidget::kIndent * LevelOf(index);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const int top = option.rect.top() + (option.rect.height() - kIconSize) / 2;
        icon.paint(painter, QRect(left, top, kIconSize, kIconSize));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text(left + kIconSize + kMargin, option.rect.top(),
                         option.rect.right() - left - kIconSize - kMargin, option.rect.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        if ((option.state & QStyle::State_HasFocus) != 0) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

    // As high as the font with its leading, at least as high as the icon; as wide as the whole
    // item, which widens the list's horizontal scroll range to its widest item.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        const int height = std::max(metrics.height() + metrics.leading(), kIconSize);
        const int width = kMargin + CFolderListWidget::kIndent * LevelOf(index) + kIconSize +
                          kMargin + metrics.horizontalAdvance(index.data().toString()) + kMargin;
        return {width, height};
    }
};

}  // namespace

CFolderListWidget::CFolderListWidget(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new CFolderItemDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Open(row(item)); });
}

void CFolderListWidget::Show(const QString& folder) {
    m_items = FolderItemsFor(folder);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int last = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const FolderItem& entry = m_items[i];
        const bool component = entry.kind == FolderKind::kPathComponent;
        auto* item = new QListWidgetItem(component ? open : closed, entry.text, this);
        item->setData(kWordRole, entry.Word());
        if (component) {
            last = static_cast<int>(i);
        }
    }
    setCurrentRow(last);
}

void CFolderListWidget::keyPressEvent(QKeyEvent* event) {
    // Enter opens the item here rather than pressing the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        Open(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CFolderListWidget::Open(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_items.size()) {
        return;
    }
    const QString folder = FolderOfItem(m_items, static_cast<std::size_t>(row));
    Show(folder);
    if (m_onOpened) {
        m_onOpened(folder);
    }
}

}  // namespace ztr::freeframe_registrar
