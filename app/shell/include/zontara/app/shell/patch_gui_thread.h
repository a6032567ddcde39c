// The run-control thread of one locked patch. Locking, starting, stopping and releasing a patch
// wait on its scheduler threads and can take long, so the document never runs them on the GUI
// thread: it posts thread messages to this thread, which carries them out one at a time, in the
// order posted, and posts each outcome to the patch's view window. The thread never touches the
// document; the GUI thread never waits for it.
//
// One thread per lock: the document makes it when a lock starts and ends it with
// WM_PATCH_ENDTHREAD once the release (or a failed initialisation) has been handled; the object
// deletes itself as the thread ends, so the document forgets its pointer when it posts that.
#pragma once

#include "platform/thread.h"
#include "platform/types.h"
#include "zontara/core/view_notices.h"  // the outcomes, WM_PATCH_INITIALIZED ...

class CEnginePatchView;
class CPatchData;

// Thread messages from the document; wParam and lParam 0.
inline constexpr UINT WM_PATCH_INITIALIZE = WM_APP + 1;
inline constexpr UINT WM_PATCH_START = WM_APP + 2;
inline constexpr UINT WM_PATCH_STOP = WM_APP + 3;
inline constexpr UINT WM_PATCH_RELEASE = WM_APP + 4;
inline constexpr UINT WM_PATCH_ENDTHREAD = WM_APP + 19;

class CPatchGUIThread {
public:
    // Starts a thread at normal priority with the default stack and returns once its queue takes
    // thread messages, so the first post cannot be lost; NULL when no thread could be started.
    static CPatchGUIThread* Create();

    CPatchGUIThread(const CPatchGUIThread&) = delete;
    CPatchGUIThread& operator=(const CPatchGUIThread&) = delete;

    // Set by the document after Create and before its first post; not owned. The view's window
    // receives the outcomes, and its unlock-event command controls fire before each release.
    void SetPatchData(CPatchData* pPatchData) { m_pPatchData = pPatchData; }
    void SetPatchView(CEnginePatchView* pPatchView) { m_pPatchView = pPatchView; }
    // The application's EnableProfiling setting as it is at the lock; only 1 switches profiling
    // on. Taken here so that the thread never reads the application, whose settings the GUI
    // thread may change meanwhile.
    void SetEnableProfiling(BOOL bEnableProfiling) { m_bProfiling = bEnableProfiling == 1; }

    DWORD GetThreadId() const { return m_dwThreadId; }
    // Waitable: signalled when the thread has ended. Owned by the object, so it is closed when the
    // thread ends; duplicate it to wait for that.
    HANDLE GetThreadHandle() const { return m_hThread; }
    // Queues one of the thread messages above (wParam and lParam 0); FALSE when the thread has
    // ended.
    BOOL PostThreadMessage(UINT nMessage) const;

private:
    CPatchGUIThread() = default;
    // On the thread itself, as it ends.
    ~CPatchGUIThread();

    static DWORD ThreadMain(LPVOID pParameter);
    // Handles the thread messages until WM_PATCH_ENDTHREAD (or WM_QUIT).
    void Run();

    // Each ignores its two parameters.
    void OnInitializePatch(WPARAM wParam, LPARAM lParam);
    void OnStartPatch(WPARAM wParam, LPARAM lParam);
    void OnStopPatch(WPARAM wParam, LPARAM lParam);
    void OnReleasePatch(WPARAM wParam, LPARAM lParam);

    // Posts the outcome to the view window (wParam and lParam 0).
    void Notify(UINT nNotice) const;

    CPatchData* m_pPatchData = nullptr;
    CEnginePatchView* m_pPatchView = nullptr;
    BYTE m_bProfiling = 0;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    // Set by the thread once its queue exists; Create waits for it.
    HANDLE m_hQueueReady = nullptr;
};
