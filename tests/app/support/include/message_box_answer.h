// Modal message boxes answered by the test while the code under test waits in their loop.
#pragma once

#include <QString>

namespace apptest {

// Answers the next message box with OK once it shows, checking its text; gives up after five
// seconds.
void AnswerMessageBox(const QString& expected);

}  // namespace apptest
