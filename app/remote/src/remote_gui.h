// Work of the remote-control objects that touches documents or the engine runs on the GUI thread,
// whichever thread the client's call came on.
#pragma once

#include <functional>

namespace ztr::remote {

// Runs fn on the GUI thread and returns when it has run (at once when already there), or when it
// was dropped unrun because the program is ending.
void RunOnGui(const std::function<void()>& fn);
bool IsGuiThread();

}  // namespace ztr::remote

class CZontaraView;

namespace ztr::remote {

// The patch window the commands act on: the one activated last, or (in a hidden run, where no
// window may have been activated) the active document's, else the last opened. GUI thread.
CZontaraView* ActivePatchWindow();

}  // namespace ztr::remote
