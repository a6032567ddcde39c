// What the matrix editor's GUI tests share: the program's GUI application and a user's
// double-click on a cell of the editor's grid.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <memory>

namespace mathtest {

// The GUI application, made before the first test and ended after the last, before the program's
// static objects go (Qt's own, which the test library's input devices hold, must outlive it). Add
// once per test program:
//   ::testing::AddGlobalTestEnvironment(new mathtest::GuiEnvironment);
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "gui-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Double-clicks list column listColumn of the row as a user does (a click, then the second press)
// and returns the edit that opened over the cell, or NULL.
inline QLineEdit* DoubleClickCell(QTableWidget* list, int row, int listColumn) {
    const QPoint centre = list->visualItemRect(list->item(row, listColumn)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    for (QLineEdit* edit : list->viewport()->findChildren<QLineEdit*>()) {
        if (edit->isVisible())
            return edit;
    }
    return nullptr;
}

}  // namespace mathtest
