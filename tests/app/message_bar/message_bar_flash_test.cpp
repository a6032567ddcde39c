// Errors flash the text background red for a moment and beep once per flash.
#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include "bar_test_support.h"

namespace {

using bar_test::ClearSection;
using bar_test::CountingMessageBar;
using bar_test::ProcessEventsUntil;

QColor Background(const CMessageBar& bar) {
    return bar.GetEdit()->palette().color(QPalette::Base);
}

TEST(MessageBarFlash, TwoErrorsInARowGiveOneFlashAndOneBeep) {
    ClearSection(CMessageBar::kSection);
    CountingMessageBar bar;
    bar.Initialize();
    const QColor normal = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(Background(bar), normal);

    bar.FlashNow();
    bar.FlashNow();
    EXPECT_TRUE(bar.IsFlashing());
    EXPECT_EQ(bar.nBeeps, 1);
    EXPECT_EQ(Background(bar), QColor(255, 0, 0));

    ASSERT_TRUE(ProcessEventsUntil([&] { return !bar.IsFlashing(); }));
    EXPECT_EQ(Background(bar), normal);

    // Once over, the next error flashes again.
    bar.FlashNow();
    EXPECT_TRUE(bar.IsFlashing());
    EXPECT_EQ(bar.nBeeps, 2);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !bar.IsFlashing(); }));
}

}  // namespace
