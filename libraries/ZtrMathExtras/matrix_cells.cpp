#include "matrix_cells.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "crt_text.h"

namespace ztr::math {

namespace {

const std::string kNoText;

}  // namespace

std::string FormatCell(double value) {
    char text[400];  // "%f" of the largest double has 309 digits before the point
    CLocaleScope cLocale;
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string FormatCell(int value) {
    return std::to_string(value);
}

std::optional<CellEntry> ParseCellText(bool real, const std::string& text) {
    CLocaleScope cLocale;
    const char* begin = text.c_str();
    char* end = nullptr;
    CellEntry entry;
    entry.real = real;
    if (real) {
        entry.realValue = std::strtod(begin, &end);
    } else {
        // The editor's long was 32 bits: a number beyond it saturates there.
        const long long value = std::strtoll(begin, &end, 10);
        entry.intValue = value > INT_MAX   ? INT_MAX
                         : value < INT_MIN ? INT_MIN
                                           : static_cast<int>(value);
    }
    if (*end != '\0') {
        return std::nullopt;
    }
    return entry;
}

const std::string& CMatrixCells::Text(int row, int column) const {
    if (row < 0 || row >= ShownRows() || column < 0 || column >= ShownColumns()) {
        return kNoText;
    }
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CMatrixCells::SetText(int row, int column, std::string text) {
    if (row < 0 || row >= ShownRows() || column < 0 || column >= ShownColumns()) {
        return;
    }
    Cell(row, column) = std::move(text);
}

std::string& CMatrixCells::Cell(int row, int column) {
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CMatrixCells::SetNumColumns(int n, const CellSource& source) {
    const int shown = ShownColumns();
    m_columns = n;
    const int wanted = ShownColumns();
    for (int row = 0; row < ShownRows(); ++row) {
        auto& cells = m_cells[static_cast<std::size_t>(row)];
        cells.resize(static_cast<std::size_t>(wanted));
        for (int column = shown; column < wanted; ++column) {
            Cell(row, column) = source(row, column);
        }
    }
}

void CMatrixCells::SetNumRows(int n, const CellSource& source) {
    const int shown = ShownRows();
    m_rows = n;
    const int wanted = n > 0 ? n : 0;
    m_cells.resize(static_cast<std::size_t>(wanted));
    for (int row = shown; row < wanted; ++row) {
        m_cells[static_cast<std::size_t>(row)].resize(static_cast<std::size_t>(ShownColumns()));
        for (int column = 0; column < ShownColumns(); ++column) {
            Cell(row, column) = source(row, column);
        }
    }
}

void CMatrixCells::UpdateAll(const CellSource& source) {
    for (int row = 0; row < ShownRows(); ++row) {
        for (int column = 0; column < ShownColumns(); ++column) {
            Cell(row, column) = source(row, column);
        }
    }
}

bool CMatrixCells::BeginEdit(int row, int column) {
    if (m_editing || row < 0 || row >= ShownRows() || column < 0 || column >= ShownColumns()) {
        return false;
    }
    m_editing = true;
    m_editRow = row;
    m_editColumn = column;
    m_accepted = Cell(row, column);
    return true;
}

const std::string& CMatrixCells::ChangeEditText(const std::string& text, const TextJudge& judge) {
    if (m_editing && judge(m_editRow, m_editColumn, text)) {
        m_accepted = text;
    }
    return m_accepted;
}

CMatrixCells::EditEnd CMatrixCells::EndEdit(bool real, const EntrySink& store) {
    if (!m_editing) {
        return EditEnd::NotEditing;
    }
    m_editing = false;
    const std::optional<CellEntry> entry = ParseCellText(real, m_accepted);
    if (!entry) {
        return EditEnd::Refused;
    }
    if (!store(m_editRow, m_editColumn, *entry)) {
        return EditEnd::Kept;
    }
    // The grid may have shrunk under the edit.
    SetText(m_editRow, m_editColumn, m_accepted);
    return EditEnd::Stored;
}

}  // namespace ztr::math
