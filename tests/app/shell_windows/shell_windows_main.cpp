// The program's windows: the tests run on the GUI thread of a QApplication, with the example
// patch's libraries registered.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "datatype_test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));
    return RUN_ALL_TESTS();
}
