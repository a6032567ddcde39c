#include "zontara/app/shell/patch_gui_thread.h"

#include "platform/sync.h"
#include "platform/window_message.h"
#include "zontara/app/shell/long_gui_work.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

CPatchGUIThread* CPatchGUIThread::Create() {
    auto* pThread = new CPatchGUIThread;
    pThread->m_hQueueReady = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (pThread->m_hQueueReady == nullptr) {
        delete pThread;
        return nullptr;
    }
    // The handle and identifier are written here while the thread may already run; it reads
    // neither before a message posted after Create returns.
    pThread->m_hThread =
        CreateThread(nullptr, 0, &CPatchGUIThread::ThreadMain, pThread, 0, &pThread->m_dwThreadId);
    if (pThread->m_hThread == nullptr) {
        delete pThread;
        return nullptr;
    }
    WaitForSingleObject(pThread->m_hQueueReady, INFINITE);
    return pThread;
}

CPatchGUIThread::~CPatchGUIThread() {
    if (m_hQueueReady != nullptr)
        CloseHandle(m_hQueueReady);
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
}

BOOL CPatchGUIThread::PostThreadMessage(UINT nMessage) const {
    return ::PostThreadMessage(m_dwThreadId, nMessage, 0, 0);
}

DWORD CPatchGUIThread::ThreadMain(LPVOID pParameter) {
    auto* pThis = static_cast<CPatchGUIThread*>(pParameter);
    EnsureThreadMessageQueue();
    SetEvent(pThis->m_hQueueReady);
    pThis->Run();
    delete pThis;
    return 0;
}

void CPatchGUIThread::Run() {
    MSG msg{};
    // GetMessage returns 0 for WM_QUIT and -1 when the queue fails; both end the thread.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        switch (msg.message) {
            case WM_PATCH_INITIALIZE:
                OnInitializePatch(msg.wParam, msg.lParam);
                break;
            case WM_PATCH_START:
                OnStartPatch(msg.wParam, msg.lParam);
                break;
            case WM_PATCH_STOP:
                OnStopPatch(msg.wParam, msg.lParam);
                break;
            case WM_PATCH_RELEASE:
                OnReleasePatch(msg.wParam, msg.lParam);
                break;
            case WM_PATCH_ENDTHREAD:
                return;
            default:
                break;
        }
    }
}

void CPatchGUIThread::OnInitializePatch(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // A block's Init may wait on a device or a peer: a termination signal cannot wait for it.
    const ztr::CLongGuiWork locking;
    Notify(m_pPatchData->Initialize(m_bProfiling) ? WM_PATCH_INITIALIZED : WM_PATCH_INITFAILED);
}

void CPatchGUIThread::OnStartPatch(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    Notify(m_pPatchData->Start() ? WM_PATCH_STARTED : WM_PATCH_STARTFAILED);
}

void CPatchGUIThread::OnStopPatch(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_pPatchData->Stop();
    Notify(WM_PATCH_STOPPED);
}

void CPatchGUIThread::OnReleasePatch(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // The unlock commands still find the blocks as they ran.
    m_pPatchView->FireUnlockCommands();
    Notify(m_pPatchData->Release() ? WM_PATCH_RELEASED : WM_PATCH_RELEASEFAILED);
}

void CPatchGUIThread::Notify(UINT nNotice) const {
    PostMessage(m_pPatchView->GetViewWindow(), nNotice, 0, 0);
}
