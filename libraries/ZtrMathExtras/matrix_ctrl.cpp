#include "matrix_ctrl.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Twice the width of the text in the grid's font: the room of the label and data columns.
int ColumnWidth(const QWidget* list, const char* text) {
    return 2 * list->fontMetrics().horizontalAdvance(QString::fromLatin1(text));
}

QTableWidgetItem* RightAligned(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(kRight);
    return item;
}

}  // namespace

CMatrixCtrl::CMatrixCtrl() = default;

// The list goes with the window. An edit still open is dropped first, with its entry: its focus
// leaving must not end it into a control half destroyed.
CMatrixCtrl::~CMatrixCtrl() {
    if (m_edit) {
        m_edit->removeEventFilter(this);
        delete m_edit.data();
    }
}

BOOL CMatrixCtrl::Create(DWORD style, const RECT& rect, QWidget* parent, UINT id) {
    if (m_list != nullptr) {
        return FALSE;
    }
    m_style = style & 0xFFFF;
    m_id = id;
    setParent(parent);
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTableWidget(this);
    layout->addWidget(m_list);
    // The control's own edit is the only way to change a cell; the headers do not sort.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setDefaultAlignment(kRight);
    m_list->setColumnCount(1);
    m_list->setHorizontalHeaderItem(0, RightAligned(QStringLiteral("R/C")));
    m_list->setColumnWidth(0, ColumnWidth(m_list, "R/C"));
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { OnDoubleClick(row, column); });
    setVisible((style & kMatrixVisible) != 0);
    return TRUE;
}

void CMatrixCtrl::SetNumColumns(int n) {
    m_cells.SetNumColumns(n, [this](int row, int column) { return CellText(row, column); });
    ShowCells();
}

void CMatrixCtrl::SetNumRows(int n) {
    m_cells.SetNumRows(n, [this](int row, int column) { return CellText(row, column); });
    ShowCells();
}

void CMatrixCtrl::UpdateAllItems() {
    if (m_cells.ShownRows() == 0) {
        return;
    }
    // One repaint for the whole refresh instead of one per cell.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_cells.UpdateAll([this](int row, int column) { return CellText(row, column); });
    ShowCells();
    setUpdatesEnabled(updates);
}

void CMatrixCtrl::RedrawAllItems() {
    if (m_list != nullptr) {
        m_list->viewport()->update();
    }
    update();
}

void CMatrixCtrl::SetItemValue(int row, int column, int value) {
    m_cells.SetText(row, column, ztr::math::FormatCell(value));
    ShowCell(row, column);
}

void CMatrixCtrl::SetItemValue(int row, int column, double value) {
    m_cells.SetText(row, column, ztr::math::FormatCell(value));
    ShowCell(row, column);
}

bool CMatrixCtrl::OnSetIntItem(int /*row*/, int /*column*/, int /*value*/) {
    return true;
}

bool CMatrixCtrl::OnSetDoubleItem(int /*row*/, int /*column*/, double /*value*/) {
    return true;
}

bool CMatrixCtrl::OnValidateItemText(int /*row*/, int /*column*/, const std::string& /*text*/) {
    return true;
}

double CMatrixCtrl::GetDoubleItem(int /*row*/, int /*column*/) {
    return 0.0;
}

int CMatrixCtrl::GetIntItem(int /*row*/, int /*column*/) {
    return 0;
}

std::string CMatrixCtrl::CellText(int row, int column) {
    return IsReal() ? ztr::math::FormatCell(GetDoubleItem(row, column))
                    : ztr::math::FormatCell(GetIntItem(row, column));
}

void CMatrixCtrl::ShowCells() {
    if (m_list == nullptr) {
        return;
    }
    const int rows = m_cells.ShownRows();
    const int columns = m_cells.ShownColumns();
    const int shownColumns = m_list->columnCount() - 1;
    m_list->setRowCount(rows);
    m_list->setColumnCount(columns + 1);
    AddDataColumnHeaders(shownColumns, columns);
    for (int row = 0; row < rows; ++row) {
        if (m_list->item(row, 0) == nullptr) {
            QTableWidgetItem* label = RightAligned(QString::number(row));
            label->setFlags(Qt::ItemIsEnabled);
            m_list->setItem(row, 0, label);
        }
        for (int column = 0; column < columns; ++column) {
            ShowCell(row, column);
        }
    }
}

void CMatrixCtrl::ShowCell(int row, int column) {
    if (m_list == nullptr || row >= m_list->rowCount() || column + 1 >= m_list->columnCount()) {
        return;
    }
    const QString text = QString::fromStdString(m_cells.Text(row, column));
    QTableWidgetItem* item = m_list->item(row, column + 1);
    if (item == nullptr) {
        m_list->setItem(row, column + 1, RightAligned(text));
    } else if (item->text() != text) {
        item->setText(text);
    }
}

void CMatrixCtrl::AddDataColumnHeaders(int from, int to) {
    const int width = ColumnWidth(m_list, "XXXXX");
    for (int column = from; column < to; ++column) {
        m_list->setHorizontalHeaderItem(column + 1, RightAligned(QString::number(column)));
        m_list->setColumnWidth(column + 1, width);
    }
}

// A double-click on a data cell starts its edit; the label column is never edited.
void CMatrixCtrl::OnDoubleClick(int row, int listColumn) {
    if (listColumn < 1 || !m_cells.BeginEdit(row, listColumn - 1)) {
        return;
    }
    auto* edit = new QLineEdit(m_list->viewport());
    edit->setAlignment(kRight);
    edit->setFont(m_list->font());
    edit->setGeometry(m_list->visualItemRect(m_list->item(row, listColumn)));
    edit->setText(QString::fromStdString(m_cells.EditText()));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] { OnEditChanged(); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { OnEditEnded(); });
    m_edit = edit;
    edit->raise();
    edit->show();
    edit->setFocus();
}

bool CMatrixCtrl::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the edit ends it, as Return does.
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        OnEditEnded();
    }
    return QWidget::eventFilter(watched, event);
}

void CMatrixCtrl::OnEditChanged() {
    if (!m_edit) {
        return;
    }
    const std::string typed = m_edit->text().toStdString();
    const std::string& shown =
        m_cells.ChangeEditText(typed, [this](int row, int column, const std::string& text) {
            return OnValidateItemText(row, column, text);
        });
    if (shown != typed) {
        m_edit->setText(QString::fromStdString(shown));
    }
}

void CMatrixCtrl::OnEditEnded() {
    QPointer<QLineEdit> edit = m_edit;
    m_edit = nullptr;
    if (edit) {
        const bool focused = edit->hasFocus();
        edit->removeEventFilter(this);
        edit->hide();
        edit->deleteLater();
        if (focused) {
            m_list->setFocus();
        }
    }
    using EditEnd = ztr::math::CMatrixCells::EditEnd;
    const int row = m_cells.EditRow();
    const int column = m_cells.EditColumn();
    const EditEnd end =
        m_cells.EndEdit(IsReal(), [this](int r, int c, const ztr::math::CellEntry& entry) {
            return entry.real ? OnSetDoubleItem(r, c, entry.realValue)
                              : OnSetIntItem(r, c, entry.intValue);
        });
    if (end == EditEnd::Refused) {
        QApplication::beep();
    }
    if (end != EditEnd::NotEditing) {
        ShowCell(row, column);
    }
}
