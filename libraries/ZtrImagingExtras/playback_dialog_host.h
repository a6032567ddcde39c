// The block side of the playback-control dialog: opening and closing it as the block's custom
// page, and the refreshes the block asks for from its scheduler thread, which run later on the
// GUI thread. A refresh that arrives after the block has gone finds no dialog and does nothing.
#pragma once

#include <memory>

#include "platform/types.h"
#include "playback_control_dlg.h"
#include "zontara/sdk/block.h"

namespace ztr::extras {

class CPlaybackDialogHost {
public:
    explicit CPlaybackDialogHost(CPlaybackLink* link) : m_link(link) {}
    ~CPlaybackDialogHost();
    CPlaybackDialogHost(const CPlaybackDialogHost&) = delete;
    CPlaybackDialogHost& operator=(const CPlaybackDialogHost&) = delete;

    // E_FAIL when a dialog is open already or there is no GUI to show one in.
    HRESULT Open(HWND* pWnd);
    HRESULT Close();
    // The position, or the controls without the caption, shown again.
    void RefreshPosition(CZtrBlock* block) { Refresh(block, false); }
    void RefreshControls(CZtrBlock* block) { Refresh(block, true); }
    CPlaybackControlDlg* Dialog() const { return m_slot->dialog; }

private:
    struct Slot {
        CPlaybackControlDlg* dialog = nullptr;
    };
    struct Request {
        std::weak_ptr<Slot> slot;
        bool controls;
    };
    void Refresh(CZtrBlock* block, bool controls);
    static void RunRefresh(DWORD_PTR request);

    CPlaybackLink* m_link;
    std::shared_ptr<Slot> m_slot = std::make_shared<Slot>();
};

}  // namespace ztr::extras
