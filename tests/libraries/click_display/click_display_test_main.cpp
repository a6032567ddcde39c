// The click displays on an off-screen application whose GUI thread is the test's thread, so that
// the blocks' window operations run as they are called.
#include <gtest/gtest.h>

#include <QApplication>

#include "generic_environment.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());
    return RUN_ALL_TESTS();
}
