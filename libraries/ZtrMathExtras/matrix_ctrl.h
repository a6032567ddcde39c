// CMatrixCtrl: a matrix shown as a grid of text cells, one of which the user edits at a time
// (double-click a cell, type, leave it). It knows nothing of datatypes: a subclass gives it the
// values through GetIntItem / GetDoubleItem and takes the typed ones through OnSetIntItem /
// OnSetDoubleItem. A child window of the GUI thread only; the cells and the edit's rules live in
// CMatrixCells (matrix_cells.h).
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <string>

#include "matrix_cells.h"
#include "platform/types.h"

class QTableWidget;

// Control style (the low 16 bits of Create's style): cells hold reals; clear, integers.
inline constexpr DWORD kMatrixRealStyle = 0x0001;
// Window style (high 16 bits of Create's style): the control is shown at once.
inline constexpr DWORD kMatrixVisible = 0x10000000;

class CMatrixCtrl : public QWidget {
public:
    CMatrixCtrl();
    ~CMatrixCtrl() override;
    CMatrixCtrl(const CMatrixCtrl&) = delete;
    CMatrixCtrl& operator=(const CMatrixCtrl&) = delete;

    // Makes the control a bordered child of parent over rect, with its grid (the row-label column
    // "R/C" only) over the whole control. FALSE when the control was created before.
    BOOL Create(DWORD style, const RECT& rect, QWidget* parent, UINT id);

    // The data columns or rows shown; new cells come from the get operations, kept cells keep
    // their texts, the highest columns and the last rows go first.
    void SetNumColumns(int n);
    void SetNumRows(int n);
    // Every cell again from the get operations (nothing without rows).
    void UpdateAllItems();
    void RedrawAllItems();

    DWORD GetMatrixStyle() const { return m_style; }
    void SetMatrixStyle(DWORD style) { m_style = style & 0xFFFF; }

    // One cell's text in the control's form, with no get or set operation called.
    void SetItemValue(int row, int column, int value);
    void SetItemValue(int row, int column, double value);

    // The grid (list column 0 is the row labels, data column c is list column c + 1) and the
    // edit over the cell being edited (NULL when none is).
    QTableWidget* ListCtrl() const { return m_list; }
    QLineEdit* EditCtrl() const { return m_edit; }
    UINT GetDlgCtrlID() const { return m_id; }

protected:
    // A typed value for the cell; true when stored (the cell then shows the text as typed).
    virtual bool OnSetIntItem(int row, int column, int value);
    virtual bool OnSetDoubleItem(int row, int column, double value);
    // Whether the text of the cell being edited may stand after a change.
    virtual bool OnValidateItemText(int row, int column, const std::string& text);
    // The value a cell shows.
    virtual double GetDoubleItem(int row, int column);
    virtual int GetIntItem(int row, int column);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsReal() const { return (m_style & kMatrixRealStyle) != 0; }
    std::string CellText(int row, int column);
    // The list shows the cells' counts and texts.
    void ShowCells();
    void ShowCell(int row, int column);
    void AddDataColumnHeaders(int from, int to);
    void OnDoubleClick(int row, int listColumn);
    void OnEditChanged();
    void OnEditEnded();

    DWORD m_style = 0;
    UINT m_id = 0;
    ztr::math::CMatrixCells m_cells;
    QTableWidget* m_list = nullptr;
    QPointer<QLineEdit> m_edit;
};
