// The context menu: its items docked and floating, and the commands behind them.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <string>
#include <utility>
#include <vector>

#include "bar_test_support.h"

namespace {

using bar_test::ClearSection;
using bar_test::ProcessEventsUntil;

using MenuItems = std::vector<std::pair<std::string, UINT>>;

// Text and command of every item; a separator shows as an empty text with command 0.
MenuItems ItemsOf(const QMenu& menu) {
    MenuItems items;
    for (const QAction* pAction : menu.actions()) {
        items.emplace_back(pAction->isSeparator() ? std::string() : pAction->text().toStdString(),
                           pAction->isSeparator() ? 0u : pAction->data().toUInt());
    }
    return items;
}

class MessageBarMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSection(CMessageBar::kSection);
        m_pBar = new CMessageBar(&m_frame);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_pBar);
        m_frame.resize(640, 480);
        m_frame.show();
    }

    QMainWindow m_frame;
    CMessageBar* m_pBar = nullptr;
};

TEST_F(MessageBarMenu, OnlyTheDockedBarOffersHide) {
    const MenuItems common = {{"&Copy", 32777}, {"C&lear", 32778}, {"", 0}, {"Select &All", 32781}};
    MenuItems docked = common;
    docked.insert(docked.end(), {{"", 0}, {"&Hide", 32780}});

    std::unique_ptr<QMenu> pMenu = m_pBar->CreateContextMenu();
    EXPECT_EQ(pMenu->title().toStdString(), "Zontara Console");
    EXPECT_EQ(ItemsOf(*pMenu), docked);

    m_pBar->setFloating(true);
    EXPECT_EQ(ItemsOf(*m_pBar->CreateContextMenu()), common);
}

TEST_F(MessageBarMenu, SelectAllThenCopyPutsTheWholeTextOnTheClipboard) {
    m_pBar->AddText("(Message) one\n(Warning) two\n");
    QApplication::clipboard()->clear();
    ASSERT_TRUE(m_pBar->OnCommand(CMessageBar::kCommandSelectAll));
    ASSERT_TRUE(m_pBar->OnCommand(CMessageBar::kCommandCopy));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "(Message) one\n(Warning) two\n");
}

TEST_F(MessageBarMenu, HideTakesTheBarOutOfTheFrame) {
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_pBar->isVisible(); }));
    ASSERT_TRUE(m_pBar->OnCommand(CMessageBar::kCommandHide));
    EXPECT_FALSE(m_pBar->isVisible());
    EXPECT_FALSE(m_pBar->OnCommand(32779));
}

}  // namespace
