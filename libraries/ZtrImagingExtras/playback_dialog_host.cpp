#include "playback_dialog_host.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include "zontara/sdk/sdk_startup.h"

namespace ztr::extras {

CPlaybackDialogHost::~CPlaybackDialogHost() {
    if (m_slot->dialog != nullptr) {
        m_slot->dialog->Detach();
    }
}

HRESULT CPlaybackDialogHost::Open(HWND* pWnd) {
    if (pWnd == nullptr) {
        return E_FAIL;
    }
    *pWnd = nullptr;
    // Widgets need the program's GUI application: without one there is no dialog to show.
    if (m_slot->dialog != nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return E_FAIL;
    }
    m_slot->dialog = new CPlaybackControlDlg(m_link);
    *pWnd = ztr::ToHwnd(m_slot->dialog);
    return S_OK;
}

HRESULT CPlaybackDialogHost::Close() {
    if (m_slot->dialog == nullptr) {
        return E_FAIL;
    }
    CPlaybackControlDlg* dialog = m_slot->dialog;
    m_slot->dialog = nullptr;
    dialog->hide();
    delete dialog;
    return S_OK;
}

void CPlaybackDialogHost::Refresh(CZtrBlock* block, bool controls) {
    if (!block->IsConnectedToScheduler()) {
        // Unlocked, the block runs on the GUI thread itself.
        RunRefresh(reinterpret_cast<DWORD_PTR>(new Request{m_slot, controls}));
        return;
    }
    auto* request = new Request{m_slot, controls};
    block->InvokeGUICallback(&CPlaybackDialogHost::RunRefresh, reinterpret_cast<DWORD_PTR>(request),
                             0);
    if (FAILED(ZtrGetErrorCode())) {
        delete request;  // refused: it will never run
    }
}

void CPlaybackDialogHost::RunRefresh(DWORD_PTR request) {
    std::unique_ptr<Request> own(reinterpret_cast<Request*>(request));
    const std::shared_ptr<Slot> slot = own->slot.lock();
    if (slot == nullptr || slot->dialog == nullptr) {
        return;
    }
    if (own->controls) {
        slot->dialog->UpdateControls(false);
    } else {
        slot->dialog->UpdatePosition();
    }
}

}  // namespace ztr::extras
