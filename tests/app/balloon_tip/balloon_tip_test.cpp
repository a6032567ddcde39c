#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "zontara/app/shell/balloon_tip.h"
#include "zontara/app/shell/child_frame.h"

namespace {

class BalloonTip : public testing::Test {
protected:
    void SetUp() override {
        owner.resize(300, 200);
        owner.move(100, 100);
        tool = new QWidget(&owner);
        tool->setGeometry(10, 10, 200, 100);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        tip.Create(&owner);
        tip.SetDelayTime(CBalloonTip::kDelayInitial, 20);
    }

    // The mouse comes to rest over the tool.
    void MoveOverTool() {
        const QPoint at = tool->mapToGlobal(QPoint(50, 50));
        QCursor::setPos(at);
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        tip.RelayEvent(tool, &move);
    }
    // ... and stays there until the tip shows; a loaded machine may fire the delay late.
    bool RestOverToolUntilShown() {
        MoveOverTool();
        return QTest::qWaitFor([this] { return tip.isVisible(); }, 10000);
    }
    // ... and stays well past the delay, for a tip that must not show.
    void RestOverToolPastTheDelay() {
        MoveOverTool();
        QTest::qWait(80);
    }

    QWidget owner;
    QWidget* tool = nullptr;
    CBalloonTip tip;
};

TEST_F(BalloonTip, TwoPartTextsToggleOnEachClick) {
    tip.AddTool(tool, "Before\rAfter", nullptr, 0);
    ASSERT_TRUE(RestOverToolUntilShown());
    EXPECT_TRUE(tip.IsTwoPart());
    EXPECT_EQ(tip.GetTipText(), "Before  ");
    QTest::mouseClick(&tip, Qt::LeftButton);
    EXPECT_EQ(tip.GetTipText(), "  After");
    EXPECT_TRUE(tip.IsSecondPartShown());
    QTest::mouseClick(&tip, Qt::LeftButton);
    EXPECT_EQ(tip.GetTipText(), "Before  ");
    EXPECT_FALSE(tip.isActiveWindow());
}

TEST_F(BalloonTip, TheOwnerIsAskedAndAKeyHidesTheTipUntilTheMouseComesBack) {
    int nAsked = 0;
    tip.AddTool(tool, nullptr, nullptr, 7);
    tip.SetTextRequest([&](QWidget* pWindow, UINT nId) {
        ++nAsked;
        EXPECT_EQ(pWindow, tool);
        EXPECT_EQ(nId, 7u);
        return std::string("asked");
    });
    ASSERT_TRUE(RestOverToolUntilShown());
    EXPECT_GT(nAsked, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    tip.RelayEvent(tool, &key);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(tip.IsHiddenByEvent());
    // Resting on the same tool again shows nothing: it stays hidden until the mouse leaves.
    RestOverToolPastTheDelay();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(BalloonTip, SizesAndPlaces) {
    tip.AddTool(tool, "short text", nullptr, 0);
    tip.SetMaxTipWidth(500);
    CBalloonTip::CToolInfo info;
    ASSERT_TRUE(tip.GetToolInfo(info, tool, 0));
    EXPECT_EQ(info.nMaxWidth, 500);
    EXPECT_EQ(tip.CalcWindowSize("short text", 500).width(), 505);
    // Near the bottom of the screen the tip goes above its tool's window.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize size(120, 40);
    const QRect placed = tip.CalcWindowPos(size, QPoint(20, screen.height() - 10), info);
    EXPECT_EQ(placed.bottom() + 1, tool->mapToGlobal(QPoint(0, 0)).y());
    // Past the right edge it is moved back onto the screen.
    EXPECT_EQ(tip.CalcWindowPos(size, QPoint(screen.width() - 5, 10), info).right() + 1,
              screen.width());
}

TEST_F(BalloonTip, APatchWindowsFrameRegistersItsView) {
    CChildFrameShared shared;
    CChildFrame frame(shared);
    auto* pView = new QWidget();
    frame.setWidget(pView);
    frame.SetupBalloonForView(pView);
    CBalloonTip::CToolInfo info;
    ASSERT_TRUE(frame.GetBalloonTip().GetToolInfo(info, pView, 0));
    EXPECT_TRUE(info.bAskOwner);
    EXPECT_EQ(info.nMaxWidth, 500);
}

}  // namespace
