// The one custom dialog a block shows at a time. The GUI thread makes and ends it; the block's
// other threads ask it for work (a refill, a new state) only under the slot's lock, so the dialog
// cannot finish going while a request is queued.
#pragma once

#include <mutex>

#include "platform/types.h"

template <class Dialog>
class CCustomDialogSlot {
public:
    // The block's OpenCustomDlg: the dialog, made once, and its window.
    template <class Owner>
    HRESULT Open(Owner* owner, HWND* pWnd) {
        if (pWnd == nullptr)
            return E_FAIL;
        *pWnd = nullptr;
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_dialog == nullptr) {
            m_dialog = Dialog::Open(owner);
            if (m_dialog == nullptr)
                return E_FAIL;
        }
        *pWnd = m_dialog->Hwnd();
        return S_OK;
    }
    // The block's CloseCustomDlg: the dialog is closed outside the lock, since closing it runs
    // its own call-backs.
    HRESULT Close() {
        Dialog* dialog = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            dialog = m_dialog;
            m_dialog = nullptr;
        }
        if (dialog != nullptr)
            dialog->Close();
        return S_OK;
    }
    // The dialog went by itself (its window closed).
    void Closed(Dialog* dialog) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_dialog == dialog)
            m_dialog = nullptr;
    }
    // work(dialog) when a dialog is open.
    template <class Work>
    void WithDialog(Work work) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_dialog != nullptr)
            work(*m_dialog);
    }
    bool IsOpen() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_dialog != nullptr;
    }

private:
    std::mutex m_lock;
    Dialog* m_dialog = nullptr;
};
