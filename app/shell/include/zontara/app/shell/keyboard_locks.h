// Whether a lock key of the keyboard is on, as the status bar's indicators show it. Qt does not
// say; the X server does. Without one (offscreen, Wayland) the answer is off.
#pragma once

namespace ztr {

enum class EKeyboardLock { Caps, Num };

bool IsKeyboardLockOn(EKeyboardLock lock);

}  // namespace ztr
