// The process's one watcher of the keyboard: a thread with its own X11 connection that sees every
// key press and release of the server (XInput2 raw events on the root window, whatever window
// has the focus) and takes from the other clients the keys its listeners swallow (XGrabKey).
// Each KeyBoard block is a listener with settings of its own.
#pragma once

#include <string>

#include "key_filter.h"

namespace ztr::io {

class KeyListener {
public:
    virtual ~KeyListener() = default;
    // A copy of the listener's settings, read on the watcher's thread.
    virtual KeySettings Settings() = 0;
    // A reported event, on the watcher's thread.
    virtual void OnKey(int vk, int message) = 0;
};

// Starts the watcher when it is the first listener; false, with the reason in *why, when there is
// no X11 server or it lacks XInput2.
bool AddKeyListener(KeyListener* listener, std::string* why);
// The last listener's removal ends the watcher and gives back every grabbed key.
void RemoveKeyListener(KeyListener* listener);
// The listeners' settings changed: the watcher takes the keys to swallow again.
void KeySettingsChanged();
// Waits up to `milliseconds` until the watcher has taken the keys of every change so far; whether
// it has (at once when no watcher runs).
bool WaitForKeySettings(int milliseconds);

}  // namespace ztr::io
