// The block assertion box: the user-interface side of the SDK's assertion path (assertion.h).
//
// A library that links the SDK's user-interface side installs it from its start-up with
// ZtrInstallSdkGui() (install.h); until then, and in libraries without it, a failed check is
// written to standard error only.
#pragma once

#include <string>

#include "platform/types.h"

// Shows the box "Block Assertion Failed!" for a failed SDK check in source `file` at `line`.
// Returns 1 when the developer chose Retry (the caller breaks into the debugger), 0 for Ignore;
// Abort ends the program. Without a display the text goes to standard error and the message log
// and the answer is Ignore. Safe from any thread; the box itself is shown on the GUI thread.
int ZtrAssertionBox(LPCSTR file, int line, LPCSTR message);

namespace ztr::sdk::gui {

// The part of a path after its last ':', '/' and '\\' (the bare source file name).
LPCSTR BareFileName(LPCSTR path);
// The box's text for the library named `module`, cut to 519 characters.
std::string AssertionText(LPCSTR module, LPCSTR file, int line, LPCSTR message);
// The name of the library whose code calls it (its file name without folder and extension);
// "<unknown application>" when it cannot be told.
std::string ThisLibraryName();

}  // namespace ztr::sdk::gui
