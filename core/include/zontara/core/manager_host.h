// What the manager needs of the application around it: the main window, and the documents that
// stop, unlock and quit on a block's request. The application implements it; without one the
// manager has no parent window and the requests go nowhere.
//
// Blocks ask from whatever thread they run on, and the manager calls these on that thread: an
// implementation only records the request and posts it on (a thread message to the patch's
// run-control thread, a window message to the GUI thread); it never touches a widget and never
// waits for the GUI thread.
#pragma once

#include "platform/types.h"

class CEnginePatchView;

class IManagerHost {
public:
    // The main frame's window, the parent of the blocks' own windows; NULL while there is none.
    virtual HWND GetMainWindow() const = 0;
    // The document of the patch stops its running patch.
    virtual void StopPatch(CEnginePatchView* pPatchView) = 0;
    // The document of the patch toggles its lock: a locked patch is stopped and released.
    virtual void ToggleLock(CEnginePatchView* pPatchView) = 0;
    // Stores the flags as the application's quit request and marks it pending; the application
    // carries it out once the locked patch has been released.
    virtual void SetQuitRequest(DWORD dwFlags) = 0;

protected:
    ~IManagerHost() = default;
};
