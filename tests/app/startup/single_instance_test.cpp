// One instance per user: a later start finds the running one, asks it to come forward unless it
// runs hidden, and ends without saving anything.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "platform/profile.h"
#include "startup_test_support.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/settings_keys.h"

namespace startuptest {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() { ClearProfile(); }
};

TEST_F(SingleInstanceTest, ASecondInstanceRaisesTheFirstAndEndsWithoutSaving) {
    AppRun first;
    ASSERT_TRUE(first.Start());
    CMainFrame* pFrame = first.app().GetMainFrame();
    pFrame->showMinimized();
    ASSERT_TRUE(pFrame->isMinimized());
    // A value the second instance would overwrite at exit if it saved anything.
    ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridWidth, 4);

    {
        AppRun second;
        EXPECT_FALSE(second.Start());
        EXPECT_TRUE(second.app().IsSecondInstance());
        EXPECT_EQ(second.app().GetMainFrame(), nullptr);
        EXPECT_EQ(second.app().GetKernelLibrary(), nullptr);
        second.Finish();
    }
    ASSERT_TRUE(PumpUntil([&] { return first.app().GetRaiseCount() == 1; }));
    EXPECT_FALSE(pFrame->isMinimized());
    EXPECT_EQ(ztr::GetProfileInt(kSectionPatchDesigner, kEntryGridWidth, 0), 4u);
}

TEST_F(SingleInstanceTest, AFirstInstanceRunningHiddenIsLeftAlone) {
    AppRun first({"-Hidden"});
    ASSERT_TRUE(first.Start());
    ASSERT_EQ(CAppSettings::ReadRunningHidden(), TRUE);
    {
        AppRun second;
        EXPECT_FALSE(second.Start());
        EXPECT_TRUE(second.app().IsSecondInstance());
    }
    // A later visible-looking request shows that the hidden one's connection carried nothing:
    // requests are handled in the order the connections came.
    CAppSettings::WriteRunningHidden(FALSE);
    {
        AppRun third;
        EXPECT_FALSE(third.Start());
    }
    ASSERT_TRUE(PumpUntil([&] { return first.app().GetRaiseCount() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.app().GetRaiseCount(), 1);
    EXPECT_FALSE(first.app().GetMainFrame()->isVisible());
}

TEST_F(SingleInstanceTest, AnInstanceThatEndedLeavesNothingToFind) {
    {
        AppRun first;
        ASSERT_TRUE(first.Start());
    }
    AppRun next;
    EXPECT_TRUE(next.Start());
    EXPECT_FALSE(next.app().IsSecondInstance());
}

}  // namespace
}  // namespace startuptest
