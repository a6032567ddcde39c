// The matrix editor's cells without a window: what a change of size asks of the owner's values,
// which typed texts are numbers of each style, and how one cell's edit ends.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "matrix_cells.h"

namespace {

using ztr::math::CellEntry;
using ztr::math::CMatrixCells;
using ztr::math::ParseCellText;
using EditEnd = CMatrixCells::EditEnd;

// A source that names each cell it is asked for and remembers the question.
struct CountingSource {
    std::set<std::pair<int, int>> asked;
    CMatrixCells::CellSource Source() {
        return [this](int row, int column) {
            asked.insert({row, column});
            return std::to_string(row) + "," + std::to_string(column);
        };
    }
};

TEST(MatrixCells, GrowingAsksOnlyForTheNewCellsAndShrinkingDropsTheHighestColumns) {
    CMatrixCells cells;
    CountingSource source;
    cells.SetNumColumns(2, source.Source());
    cells.SetNumRows(2, source.Source());
    cells.SetText(0, 0, "typed");
    source.asked.clear();

    cells.SetNumColumns(4, source.Source());
    cells.SetNumRows(3, source.Source());
    const std::set<std::pair<int, int>> fresh = {{0, 2}, {0, 3}, {1, 2}, {1, 3},
                                                 {2, 0}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(source.asked, fresh);
    EXPECT_EQ(cells.Text(0, 0), "typed");
    EXPECT_EQ(cells.Text(1, 1), "1,1");
    EXPECT_EQ(cells.Text(2, 3), "2,3");

    source.asked.clear();
    cells.SetNumColumns(1, source.Source());
    EXPECT_TRUE(source.asked.empty());
    EXPECT_EQ(cells.ShownColumns(), 1);
    EXPECT_EQ(cells.Text(0, 0), "typed");
    EXPECT_EQ(cells.Text(0, 1), "");  // gone
    cells.SetNumRows(-2, source.Source());
    EXPECT_EQ(cells.NumRows(), -2);
    EXPECT_EQ(cells.ShownRows(), 0);
}

TEST(MatrixCells, UpdateAllRewritesEveryCell) {
    CMatrixCells cells;
    CountingSource source;
    cells.SetNumColumns(2, source.Source());
    cells.SetNumRows(2, source.Source());
    cells.SetText(1, 1, "typed");
    cells.UpdateAll([](int, int) { return std::string("0"); });
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(cells.Text(row, column), "0");
    }
}

struct ParseCase {
    bool real;
    const char* text;
    bool number;
    double value;
};

TEST(MatrixCells, ATypedTextIsANumberOnlyWhenNothingRemains) {
    const ParseCase cases[] = {
        {true, "1e3", true, 1000.0},
        {true, "-0.25", true, -0.25},
        {true, "", true, 0.0},
        {true, "  7.5", true, 7.5},
        {true, "2.5x", false, 0.0},
        {true, "1,5", false, 0.0},
        {false, "12abc", false, 0.0},
        {false, "3.5", false, 0.0},
        {false, "", true, 0.0},
        {false, "-42", true, -42.0},
        {false, "99999999999", true, INT_MAX},
        {false, "-99999999999", true, INT_MIN},
        {false, "0x10", false, 0.0},
    };
    for (const ParseCase& c : cases) {
        const std::optional<CellEntry> entry = ParseCellText(c.real, c.text);
        ASSERT_EQ(entry.has_value(), c.number) << c.text;
        if (entry) {
            EXPECT_EQ(entry->real, c.real) << c.text;
            EXPECT_EQ(c.real ? entry->realValue : entry->intValue, c.value) << c.text;
        }
    }
    EXPECT_EQ(ztr::math::FormatCell(1000.0), "1000.000000");
    EXPECT_EQ(ztr::math::FormatCell(-3), "-3");
}

class MatrixCellsEdit : public ::testing::Test {
protected:
    MatrixCellsEdit() {
        cells.SetNumColumns(3, [](int, int) { return std::string("0.000000"); });
        cells.SetNumRows(2, [](int, int) { return std::string("0.000000"); });
    }
    CMatrixCells::EntrySink Sink(bool accept) {
        return [this, accept](int row, int column, const CellEntry& entry) {
            stored.push_back({row, column});
            value = entry.real ? entry.realValue : entry.intValue;
            return accept;
        };
    }

    CMatrixCells cells;
    std::vector<std::pair<int, int>> stored;
    double value = -1.0;
};

TEST_F(MatrixCellsEdit, AStoredValueShowsAsTyped) {
    ASSERT_TRUE(cells.BeginEdit(1, 2));
    EXPECT_EQ(cells.EditText(), "0.000000");
    EXPECT_FALSE(cells.BeginEdit(0, 0));  // one edit at a time
    cells.ChangeEditText("1e3", [](int, int, const std::string&) { return true; });
    EXPECT_EQ(cells.EndEdit(true, Sink(true)), EditEnd::Stored);
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(value, 1000.0);
    EXPECT_EQ(cells.Text(1, 2), "1e3");
    EXPECT_EQ(cells.EndEdit(true, Sink(true)), EditEnd::NotEditing);
}

TEST_F(MatrixCellsEdit, ATextThatIsNoNumberOrThatTheOwnerRefusesChangesNothing) {
    ASSERT_TRUE(cells.BeginEdit(0, 1));
    cells.ChangeEditText("12abc", [](int, int, const std::string&) { return true; });
    EXPECT_EQ(cells.EndEdit(false, Sink(true)), EditEnd::Refused);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(cells.Text(0, 1), "0.000000");

    ASSERT_TRUE(cells.BeginEdit(0, 1));
    cells.ChangeEditText("", [](int, int, const std::string&) { return true; });
    EXPECT_EQ(cells.EndEdit(false, Sink(false)), EditEnd::Kept);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(cells.Text(0, 1), "0.000000");
}

TEST_F(MatrixCellsEdit, ARefusedChangeGoesBackToTheLastAcceptedText) {
    const auto shortTexts = [](int, int, const std::string& text) { return text.size() <= 3; };
    ASSERT_TRUE(cells.BeginEdit(0, 0));
    EXPECT_EQ(cells.ChangeEditText("12", shortTexts), "12");
    EXPECT_EQ(cells.ChangeEditText("1234", shortTexts), "12");
    EXPECT_EQ(cells.EndEdit(true, Sink(true)), EditEnd::Stored);
    EXPECT_EQ(value, 12.0);
    EXPECT_FALSE(cells.BeginEdit(2, 0));   // no such row
    EXPECT_FALSE(cells.BeginEdit(0, -1));  // the label column is no data column
}

}  // namespace
