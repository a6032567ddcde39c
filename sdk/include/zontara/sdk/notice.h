// How the SDK shows a notice to the user (for example a kernel library of another version). The
// library's user-interface side installs its message box; without one the text goes to standard
// error, so the non-GUI SDK never needs a window system.
#pragma once

#include "platform/types.h"

using ZtrMessageHandler = void (*)(LPCSTR text);

// Installs the message box; NULL goes back to standard error. Returns the handler it replaces.
// One handler per library that links the SDK; install it before ZtrInitSDK.
ZtrMessageHandler ZtrSetMessageHandler(ZtrMessageHandler handler);
