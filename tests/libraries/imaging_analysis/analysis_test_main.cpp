// The analysis tests run on the GUI thread of a headless QApplication (for the colour chooser and
// the about box).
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
    ZtrRegisterAnalysisAboutDialog();
    return RUN_ALL_TESTS();
}
