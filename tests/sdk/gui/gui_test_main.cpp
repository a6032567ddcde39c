// The tests of the SDK's user-interface side run on the GUI thread of a QApplication.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "platform/module.h"
#include "zontara/sdk/sdk_startup.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Headless unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ZtrInitSDK(ZTR_THIS_MODULE());
    const int result = RUN_ALL_TESTS();
    ZtrDoneSDK();
    return result;
}
