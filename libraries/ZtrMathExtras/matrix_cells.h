// The matrix editor's cells without its window: the texts of a rows x columns grid, how they
// follow a change of size, how a value is written in either style, and the edit of one cell from
// its first keystroke to the value it stores. CMatrixCtrl (matrix_ctrl.h) draws them and feeds
// them the user's input; everything here runs without a display.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ztr::math {

// A number typed into a cell: its style and its value in that style.
struct CellEntry {
    bool real = true;
    double realValue = 0.0;
    int intValue = 0;
};

// The text a cell shows: "%f" for a real value, "%d" for an integer (C locale).
std::string FormatCell(double value);
std::string FormatCell(int value);

// The value of a typed text when the whole text is one number of the style: strtod for reals,
// strtol in base 10 for integers (leading blanks are skipped; an empty text is 0; an integer
// beyond the 32-bit range saturates, as strtol's long did). Nothing when characters remain.
std::optional<CellEntry> ParseCellText(bool real, const std::string& text);

class CMatrixCells {
public:
    // The text of a data cell, from the values its owner holds.
    using CellSource = std::function<std::string(int row, int column)>;
    // Judges the text of the cell being edited after each change; true accepts it.
    using TextJudge = std::function<bool(int row, int column, const std::string& text)>;
    // Takes a typed entry; false when the owner refuses it.
    using EntrySink = std::function<bool(int row, int column, const CellEntry& entry)>;

    // How an edit ended.
    enum class EditEnd {
        NotEditing,  // there was no edit
        Stored,      // the owner took the value; the cell shows the text as typed
        Kept,        // the owner refused the value; the cell keeps its text
        Refused,     // the text was no number of the style; the cell keeps its text
    };

    // The counts last asked for (a negative count shows no cells but is remembered).
    int NumRows() const { return m_rows; }
    int NumColumns() const { return m_columns; }
    // The cells shown.
    int ShownRows() const { return static_cast<int>(m_cells.size()); }
    int ShownColumns() const { return m_columns > 0 ? m_columns : 0; }

    // A data cell's text; empty outside the grid.
    const std::string& Text(int row, int column) const;
    // Rewrites one cell's text (nothing outside the grid).
    void SetText(int row, int column, std::string text);

    // Drops the highest columns beyond n, or adds columns up to n whose cells, in every existing
    // row, come from the source. The cells that stay keep their texts.
    void SetNumColumns(int n, const CellSource& source);
    // Drops the last rows beyond n, or adds rows up to n whose cells come from the source.
    void SetNumRows(int n, const CellSource& source);
    // Every cell again from the source.
    void UpdateAll(const CellSource& source);

    bool Editing() const { return m_editing; }
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    // The text the edit shows: the cell's text at the start, then the last accepted change.
    const std::string& EditText() const { return m_accepted; }

    // Starts editing a data cell; false (and nothing starts) while an edit is going on or for a
    // cell outside the grid.
    bool BeginEdit(int row, int column);
    // The edit's text after a change: accepted by the judge it becomes the edit's text, refused
    // the edit goes back to the last accepted text. Returns the text the edit shows now.
    const std::string& ChangeEditText(const std::string& text, const TextJudge& judge);
    // Ends the edit: the last accepted text, read in the style, goes to the sink.
    EditEnd EndEdit(bool real, const EntrySink& store);

private:
    std::string& Cell(int row, int column);

    std::vector<std::vector<std::string>> m_cells;  // row after row
    int m_rows = 0;
    int m_columns = 0;
    bool m_editing = false;
    int m_editRow = 0;
    int m_editColumn = 0;
    std::string m_accepted;
};

}  // namespace ztr::math
