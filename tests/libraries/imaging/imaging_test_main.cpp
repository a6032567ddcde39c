// The imaging tests run on the GUI thread of a headless QApplication (for the about box and the
// display windows), with the library's dialogs registered as the library does when it loads.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "about_dialog.h"
#include "zontara/sdk/gui/install.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ZtrInstallSdkGui();
    ZtrRegisterQuorrinAboutDialog();
    return RUN_ALL_TESTS();
}
