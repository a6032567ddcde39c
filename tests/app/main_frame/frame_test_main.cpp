// The frames are widgets: the tests run on the GUI thread of a QApplication.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "platform/profile.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Headless unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ztr::SetRegistryKey("Zontara Tests");
    ztr::SetProfileName("MainFrameTest");
    return RUN_ALL_TESTS();
}
