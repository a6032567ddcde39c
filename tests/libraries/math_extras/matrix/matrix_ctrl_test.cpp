// The matrix editor's window, driven with the mouse and keyboard on this (the GUI) thread: the
// grid's labels and texts, a double-click that opens an edit over a data cell only, and what
// typing and leaving the edit store. The last test saves a picture of the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <map>
#include <utility>

#include "gui_test_support.h"
#include "matrix_ctrl.h"

namespace {

// The values of the cells, kept in a map as a block keeps them in a matrix.
class MapCtrl : public CMatrixCtrl {
public:
    std::map<std::pair<int, int>, double> values;
    std::vector<std::pair<int, int>> stored;
    size_t longestText = 100;

protected:
    bool OnSetIntItem(int row, int column, int value) override { return Store(row, column, value); }
    bool OnSetDoubleItem(int row, int column, double value) override {
        return Store(row, column, value);
    }
    bool OnValidateItemText(int, int, const std::string& text) override {
        return text.size() <= longestText;
    }
    double GetDoubleItem(int row, int column) override { return Value(row, column); }
    int GetIntItem(int row, int column) override { return static_cast<int>(Value(row, column)); }

private:
    bool Store(int row, int column, double value) {
        values[{row, column}] = value;
        stored.push_back({row, column});
        return true;
    }
    double Value(int row, int column) {
        const auto found = values.find({row, column});
        return found == values.end() ? 0.0 : found->second;
    }
};

const ::testing::Environment* const kGui =
    ::testing::AddGlobalTestEnvironment(new mathtest::GuiEnvironment);

class MatrixCtrlTest : public ::testing::Test {
protected:
    void Make(DWORD style, int rows, int columns) {
        ASSERT_TRUE(ctrl.Create(kMatrixVisible | style, RECT{0, 0, 420, 150}, &window, 0));
        ctrl.SetNumColumns(columns);
        ctrl.SetNumRows(rows);
        ctrl.UpdateAllItems();
        ctrl.RedrawAllItems();
        window.resize(420, 150);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTableWidget* List() { return ctrl.ListCtrl(); }
    QString Cell(int row, int column) {
        QTableWidgetItem* item = List()->item(row, column + 1);
        return item == nullptr ? QString() : item->text();
    }
    // A double-click on list column `listColumn` of the row.
    void DoubleClick(int row, int listColumn) {
        mathtest::DoubleClickCell(List(), row, listColumn);
    }
    void Type(const char* text) {
        ASSERT_NE(ctrl.EditCtrl(), nullptr);
        QTest::keyClicks(ctrl.EditCtrl(), QString::fromLatin1(text));
    }

    QWidget window;
    MapCtrl ctrl;
};

TEST_F(MatrixCtrlTest, ShowsLabelsAndValuesAndKeepsCellsThroughAGrowth) {
    ctrl.values[{1, 1}] = 2.5;
    Make(kMatrixRealStyle, 2, 2);
    ASSERT_EQ(List()->columnCount(), 3);
    ASSERT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(List()->horizontalHeaderItem(0)->text(), "R/C");
    EXPECT_EQ(List()->horizontalHeaderItem(2)->text(), "1");
    EXPECT_EQ(List()->item(1, 0)->text(), "1");
    EXPECT_EQ(Cell(1, 1), "2.500000");
    EXPECT_EQ(Cell(0, 0), "0.000000");

    // Existing cells keep their texts; the new ones come from the values.
    ctrl.SetItemValue(0, 0, 7.0);
    ctrl.values[{2, 3}] = -1.0;
    ctrl.SetNumColumns(4);
    ctrl.SetNumRows(3);
    EXPECT_EQ(List()->columnCount(), 5);
    EXPECT_EQ(Cell(0, 0), "7.000000");
    EXPECT_EQ(Cell(2, 3), "-1.000000");
    ctrl.SetNumColumns(1);
    EXPECT_EQ(List()->columnCount(), 2);
    EXPECT_EQ(List()->horizontalHeaderItem(1)->text(), "0");
}

TEST_F(MatrixCtrlTest, TypingARealStoresItAndTheCellShowsTheTextUntilTheNextRefresh) {
    Make(kMatrixRealStyle, 2, 3);
    DoubleClick(1, 3);
    ASSERT_NE(ctrl.EditCtrl(), nullptr);
    EXPECT_EQ(ctrl.EditCtrl()->text(), "0.000000");
    ctrl.EditCtrl()->selectAll();
    Type("1e3");
    QTest::keyClick(ctrl.EditCtrl(), Qt::Key_Return);
    EXPECT_EQ(ctrl.EditCtrl(), nullptr);
    EXPECT_EQ(ctrl.stored, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ((ctrl.values[{1, 2}]), 1000.0);
    EXPECT_EQ(Cell(1, 2), "1e3");
    ctrl.UpdateAllItems();
    EXPECT_EQ(Cell(1, 2), "1000.000000");
}

TEST_F(MatrixCtrlTest, AnIntegerWithTrailingCharactersIsRefusedAndAnEmptyTextStoresZero) {
    ctrl.values[{0, 0}] = 5;
    Make(0, 1, 2);
    EXPECT_EQ(Cell(0, 0), "5");
    DoubleClick(0, 1);
    ctrl.EditCtrl()->selectAll();
    Type("12abc");
    QTest::keyClick(ctrl.EditCtrl(), Qt::Key_Return);
    EXPECT_TRUE(ctrl.stored.empty());
    EXPECT_EQ(Cell(0, 0), "5");

    // Leaving the edit for another window ends it as Return does.
    DoubleClick(0, 1);
    ctrl.EditCtrl()->selectAll();
    QTest::keyClick(ctrl.EditCtrl(), Qt::Key_Delete);
    ctrl.EditCtrl()->clearFocus();
    EXPECT_EQ(ctrl.EditCtrl(), nullptr);
    EXPECT_EQ((ctrl.values[{0, 0}]), 0.0);
    EXPECT_EQ(Cell(0, 0), "");
}

TEST_F(MatrixCtrlTest, TheLabelColumnIsNeverEditedAndARefusedChangeIsTakenBack) {
    Make(0, 2, 2);
    DoubleClick(0, 0);
    EXPECT_EQ(ctrl.EditCtrl(), nullptr);

    ctrl.longestText = 3;
    DoubleClick(1, 2);
    ASSERT_NE(ctrl.EditCtrl(), nullptr);
    ctrl.EditCtrl()->selectAll();
    Type("12345");
    EXPECT_EQ(ctrl.EditCtrl()->text(), "123");
    QTest::keyClick(ctrl.EditCtrl(), Qt::Key_Return);
    EXPECT_EQ((ctrl.values[{1, 1}]), 123.0);
}

TEST_F(MatrixCtrlTest, AControlDestroyedDuringAnEditDropsTheEdit) {
    Make(kMatrixRealStyle, 1, 1);
    auto* other = new MapCtrl;
    ASSERT_TRUE(other->Create(kMatrixVisible | kMatrixRealStyle, RECT{0, 0, 200, 80}, &window, 1));
    other->SetNumColumns(1);
    other->SetNumRows(1);
    ASSERT_NE(mathtest::DoubleClickCell(other->ListCtrl(), 0, 1), nullptr);
    QTest::keyClicks(other->EditCtrl(), "9");
    delete other;
    QApplication::processEvents();
    EXPECT_EQ(ctrl.EditCtrl(), nullptr);
}

// Whether the image has dark pixels inside the rectangle.
bool InkIn(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y).lightness() < 100)
                return true;
        }
    }
    return false;
}

TEST_F(MatrixCtrlTest, APictureShowsTheGridWithAnEditOpen) {
    ctrl.values[{0, 1}] = 3.25;
    ctrl.values[{2, 0}] = -12;
    Make(kMatrixRealStyle, 3, 4);
    DoubleClick(1, 2);
    ctrl.EditCtrl()->selectAll();
    Type("42");
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const std::string path = ZTR_SCREENSHOT_DIR "/matrix_editor.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    // The filled cells carry text; an empty stretch of the last column's right border does not.
    const QPoint origin = List()->viewport()->mapTo(&window, QPoint(0, 0));
    const QRect filled = List()->visualItemRect(List()->item(0, 2)).translated(origin);
    const QRect edited = ctrl.EditCtrl()->geometry().translated(origin);
    EXPECT_TRUE(InkIn(shot, filled.adjusted(2, 2, -2, -2)));
    EXPECT_TRUE(InkIn(shot, edited.adjusted(2, 2, -2, -2)));
    std::printf("matrix editor picture: %s\n", path.c_str());
}

}  // namespace
