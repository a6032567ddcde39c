// GUI call-backs: handed to the patch's view window as WM_BLOCK_GUICALLBACK and run there.
#include <new>

#include "platform/sync.h"
#include "platform/window_message.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_itf.h"
#include "zontara/core/scheduler_records.h"
#include "zontara/core/view_notices.h"

void RunGuiCallbackRecord(WPARAM wParam) {
    auto* pRecord = reinterpret_cast<CGuiCallbackRecord*>(wParam);
    if (pRecord == nullptr) {
        return;
    }
    if (pRecord->pCB != nullptr) {
        pRecord->pCB(pRecord->dwUserData);
    }
    if (pRecord->hEvent != nullptr) {
        SetEvent(pRecord->hEvent);
    }
    delete pRecord;
}

STDMETHODIMP CSchedulerItf::InvokeGUICallback(DWORD_PTR dwCookie, ZTR_GUICallback pCB,
                                              DWORD_PTR dwUserData, DWORD dwFlags) {
    HWND hWnd = CScheduler::GetViewWindow(reinterpret_cast<ISchedulerBlock*>(dwCookie));
    if (hWnd == nullptr) {
        return E_FAIL;
    }
    auto* pRecord = new (std::nothrow) CGuiCallbackRecord{pCB, dwUserData, dwFlags, nullptr};
    if (pRecord == nullptr) {
        return E_FAIL;
    }
    const WPARAM wParam = reinterpret_cast<WPARAM>(pRecord);
    if ((dwFlags & 1) == 0) {
        if (!PostMessage(hWnd, WM_BLOCK_GUICALLBACK, wParam, 0)) {
            // The window is gone: the call-back would never run.
            delete pRecord;
            return E_FAIL;
        }
        return S_OK;
    }

    HANDLE hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (hEvent == nullptr) {
        delete pRecord;
        return E_FAIL;
    }
    pRecord->hEvent = hEvent;
    // Sending waits for the window's thread as the event would, runs the handler at once when the
    // caller is that thread (waiting there would never end), and returns when the window goes away
    // before handling the message.
    SendMessage(hWnd, WM_BLOCK_GUICALLBACK, wParam, 0);
    // The handler signals the event before it deletes the record: an unsignalled event means the
    // message was never handled and the record is still ours.
    const bool bRan = WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0;
    if (!bRan) {
        delete pRecord;
    }
    CloseHandle(hEvent);
    return bRan ? S_OK : E_FAIL;
}
