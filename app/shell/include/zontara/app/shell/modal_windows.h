// The event loops that modal dialogs and menus run inside the GUI thread's own. Code that opened
// one waits in it for the answer and goes on afterwards with the objects it holds: the documents
// and windows must not be closed under it, and a request to end the program first has those
// loops return.
#pragma once

namespace ztr {

// Whether the GUI thread is now inside an event loop nested in the one at nOuterLevel (the depth
// at which it handles events outside any dialog or menu: 0 before the main loop runs, 1 in it).
bool IsInNestedEventLoop(int nOuterLevel);

// Ends every modal dialog as cancelled (a message box as if nothing had been pressed) and closes
// every open menu, so that the loops they run return and what they asked is not carried out.
void CancelModalWindows();

}  // namespace ztr
