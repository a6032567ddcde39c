// The switches that only tell something and end the program: --help (or -h, -help, /?) prints
// how to start it, --version which build it is.
#pragma once

#include <optional>

namespace ztr::app {

// The exit status when argv asks only for information (printed on standard output), else none:
// the program then starts as usual.
std::optional<int> AnswerInformationSwitches(int argc, char** argv);

}  // namespace ztr::app
