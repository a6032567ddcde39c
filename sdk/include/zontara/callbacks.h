// Plain functions of a block that the host calls back. User data is pointer-sized, so a block can
// pass an object pointer through it.
#pragma once

#include "platform/types.h"

// A multimedia timer of SetMultimediaTimer expired. The signature is the system timer call-back's,
// so the timer service can call it directly; the host passes uMsg, dw1 and dw2 as 0.
typedef void (*ZTR_TimerCallback)(UINT uID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                  DWORD_PTR dw2);
// New data arrived on input ID; runs on the producer's scheduler thread.
typedef void (*ZTR_InputCallback)(int ID, DWORD_PTR dwUserData);
// Runs on the GUI thread (InvokeGUICallback).
typedef void (*ZTR_GUICallback)(DWORD_PTR dwUserData);
// Runs on the block's scheduler thread (InvokeSchedulerCallback).
typedef void (*ZTR_SchedulerCallback)(DWORD_PTR dwUserData);
