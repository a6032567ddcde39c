// Runs an example in the real program in the test's process, as a user does from the Patch menu,
// and grabs the window an image display of it shows. Compiled into each test that uses it, with
// that test's ZTR_EXAMPLES_DIR and ZTR_SCREENSHOT_DIR.
#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

namespace examplestest {

// Opens the example in the program, runs it from the Patch menu's command for a second or two
// and grabs the window of that title (a null image when it never showed); the picture is saved
// under `shot` in the build tree.
QImage RunAndGrab(const char* patch, const QString& title, const QString& shot);

}  // namespace examplestest
