// The records a scheduler queues: parameter changes for its blocks, call-backs for its thread, and
// the GUI call-backs it hands to the patch's view window.
#pragma once

#include <functional>

#include "platform/types.h"
#include "zontara/callbacks.h"
#include "zontara/core/param_value.h"

class ISchedulerBlock;

// A new value for one parameter of one block of the scheduler.
struct CParamChangeRecord {
    CParamChangeRecord() = default;
    CParamChangeRecord(const CParamChangeRecord&) = delete;
    CParamChangeRecord& operator=(const CParamChangeRecord&) = delete;
    // A change that goes without being applied (a newer value replaced it, or the queue was
    // discarded) was not made: whoever waits for it is told so.
    ~CParamChangeRecord() {
        if (onOutcome)
            onOutcome(E_FAIL);
    }

    ISchedulerBlock* pInstance = nullptr;
    int nParamID = 0;
    CParamValue value;
    // When set, told once whether the change was made: what the block's SetParam answered (on
    // the scheduler thread), or E_FAIL when the change is never applied.
    std::function<void(HRESULT)> onOutcome;

    // A command (a value of no type) is a press, never replaced by a later one.
    bool IsCommand() const { return value.GetType() == ZTRP_NO_CAST; }
};

struct CSchedulerCallbackRecord {
    ZTR_SchedulerCallback pCB = nullptr;
    DWORD_PTR dwUserData = 0;
};

// The wParam of WM_BLOCK_GUICALLBACK. The view window's handler runs it with RunGuiCallbackRecord.
struct CGuiCallbackRecord {
    ZTR_GUICallback pCB = nullptr;
    DWORD_PTR dwUserData = 0;
    DWORD dwFlags = 0;
    // Auto-reset; made when the caller waits (dwFlags bit 0), else NULL. The caller closes it.
    HANDLE hEvent = nullptr;
};

// On the GUI thread, for WM_BLOCK_GUICALLBACK: calls the function with its user data, signals the
// caller's event when there is one and deletes the record.
void RunGuiCallbackRecord(WPARAM wParam);
