// The docking bar's docked and floating sizes: their defaults, how the user's resizing changes
// them, and their life in the bar's profile section.
#include <gtest/gtest.h>

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QWidget>

#include "bar_test_support.h"
#include "zontara/app/shell/dyn_dialog_bar.h"

namespace {

using bar_test::ClearSection;
using bar_test::ProcessEventsUntil;

constexpr const char* kSection = "TestDockBar";

struct StoredSizes {
    UINT dockedX, dockedY, undockedX, undockedY;
    bool operator==(const StoredSizes&) const = default;
};

StoredSizes ReadStoredSizes() {
    return {ztr::GetProfileInt(kSection, "DockedSizeX", 0),
            ztr::GetProfileInt(kSection, "DockedSizeY", 0),
            ztr::GetProfileInt(kSection, "UndockedSizeX", 0),
            ztr::GetProfileInt(kSection, "UndockedSizeY", 0)};
}

class DynDialogBar : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSection(kSection);
        // The frame's client area, as the patch windows' area is in the main frame.
        m_frame.setCentralWidget(new QWidget);
        m_frame.resize(800, 600);
    }

    // Docks a new bar on the side and waits until the frame has laid it out.
    CDynDialogBar* Dock(Qt::DockWidgetArea area) {
        auto* pBar = new CDynDialogBar(kSection, &m_frame);
        m_frame.addDockWidget(area, pBar);
        m_frame.show();
        EXPECT_TRUE(ProcessEventsUntil([&] { return pBar->isVisible(); }));
        QCoreApplication::processEvents();
        return pBar;
    }

    // Resizes the bar as dragging the frame's separator does and waits for the layout.
    void DragTo(CDynDialogBar* pBar, int extent, Qt::Orientation orientation) {
        m_frame.resizeDocks({pBar}, {extent}, orientation);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QMainWindow m_frame;
};

TEST_F(DynDialogBar, ANewBarStartsWithTheDefaultsAndStoresThem) {
    {
        CDynDialogBar bar(kSection);
        EXPECT_EQ(bar.GetDockedSize(), QSize(150, 100));
        EXPECT_EQ(bar.GetFloatingSize(), QSize(250, 150));
    }
    EXPECT_EQ(ReadStoredSizes(), (StoredSizes{150, 100, 250, 150}));
}

TEST_F(DynDialogBar, ReadsItsSizesFromItsSection) {
    ztr::WriteProfileInt(kSection, "DockedSizeX", 210);
    ztr::WriteProfileInt(kSection, "DockedSizeY", 90);
    ztr::WriteProfileInt(kSection, "UndockedSizeX", 320);
    ztr::WriteProfileInt(kSection, "UndockedSizeY", 240);
    CDynDialogBar bar(kSection);
    EXPECT_EQ(bar.GetDockedSize(), QSize(210, 90));
    EXPECT_EQ(bar.GetFloatingSize(), QSize(320, 240));
}

TEST_F(DynDialogBar, DockedAtTheBottomItTakesAndKeepsItsHeight) {
    CDynDialogBar* pBar = Dock(Qt::BottomDockWidgetArea);
    EXPECT_EQ(pBar->GetDockArea(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(pBar->height(), 100);

    DragTo(pBar, 180, Qt::Vertical);
    EXPECT_EQ(pBar->height(), 180);
    EXPECT_EQ(pBar->GetDockedSize(), QSize(150, 180));

    delete pBar;
    EXPECT_EQ(ReadStoredSizes(), (StoredSizes{150, 180, 250, 150}));
}

TEST_F(DynDialogBar, DockedAtTheLeftItTakesAndKeepsItsWidthButNeverATinyOne) {
    CDynDialogBar* pBar = Dock(Qt::LeftDockWidgetArea);
    EXPECT_EQ(pBar->GetDockArea(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(pBar->width(), 150);

    DragTo(pBar, 120, Qt::Horizontal);
    ASSERT_EQ(pBar->width(), 120);
    EXPECT_EQ(pBar->GetDockedSize(), QSize(120, 100));

    // Dragged all but shut, the bar stops at its smallest width, and that is what it keeps.
    DragTo(pBar, 20, Qt::Horizontal);
    EXPECT_GT(pBar->width(), CDynDialogBar::kMinimumDockedExtent);
    EXPECT_EQ(pBar->GetDockedSize().width(), pBar->width());
}

TEST_F(DynDialogBar, MovedToTheOtherSideItKeepsItsWidth) {
    CDynDialogBar* pBar = Dock(Qt::LeftDockWidgetArea);
    DragTo(pBar, 170, Qt::Horizontal);
    ASSERT_EQ(pBar->GetDockedSize().width(), 170);

    m_frame.addDockWidget(Qt::RightDockWidgetArea, pBar);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return pBar->GetDockArea() == Qt::RightDockWidgetArea && pBar->width() == 170; }));
    EXPECT_EQ(pBar->GetDockedSize(), QSize(170, 100));
}

TEST_F(DynDialogBar, FloatingItTakesAndKeepsItsFloatingSize) {
    CDynDialogBar* pBar = Dock(Qt::BottomDockWidgetArea);
    pBar->setFloating(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return pBar->size() == QSize(250, 150); }));
    EXPECT_EQ(pBar->GetDockArea(), Qt::NoDockWidgetArea);

    pBar->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(pBar->GetFloatingSize(), QSize(300, 200));

    // Docked again, it goes back to its docked height and forgets nothing.
    pBar->setFloating(false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return pBar->height() == 100; }));
    delete pBar;
    EXPECT_EQ(ReadStoredSizes(), (StoredSizes{150, 100, 300, 200}));
}

}  // namespace
