// The tape-recorder transport of a wave file reader: its state, the go-to requests, where the last
// pass left the file, and the custom dialog that shows and drives them. Commands come from the
// block's parameters (GUI or scheduler thread) and from the dialog's buttons (GUI thread); the
// passes run on the scheduler thread, so everything both sides touch is atomic or locked.
#pragma once

#include <atomic>
#include <mutex>

#include "reader_shared.h"
#include "zontara/sdk/block.h"

class CTransportDlg;
class CReaderTransport;

// The transport's buttons, in the dialog's order from left to right.
enum class TransportButton {
    kGotoBeginning,
    kRewind,
    kPlay,
    kPause,
    kStop,
    kFastForward,
    kGotoEnd
};

// The states every reader numbers alike; each reader has its own Idle after the last.
enum TransportState {
    kPlayState = 0,
    kPauseState = 1,
    kStopState = 2,
    kRewindState = 3,
    kFastForwardState = 4,
};

// The state a button selects; none (-1) for the go-to buttons.
int StateOfButton(TransportButton button);

// The position a dialog shows: frames from the beginning and the share of the file in percent.
struct TransportPosition {
    DWORD frames = 0;
    int percent = 0;
};

// What a reader's dialog reads and drives. The reader derives from it and owns its dialog.
class CReaderTransport {
public:
    CReaderTransport(CZtrBlock& block, int idleState);
    virtual ~CReaderTransport();
    CReaderTransport(const CReaderTransport&) = delete;
    CReaderTransport& operator=(const CReaderTransport&) = delete;

    int State() const { return m_state.load(); }
    bool Idle() const { return m_state.load() == m_idle; }
    // 0 at 0 % while idle or with the file closed; else the saved position and its share.
    TransportPosition Position() const;
    // A button of the dialog (GUI thread): ignored while idle, else the command of that name.
    void OnButton(TransportButton button);

protected:
    // A transport command: a state (Stop also asks for the beginning) and the controls updated,
    // or a go-to request.
    void Command(TransportButton button);
    void SetState(int state) {
        m_state = state;
        UpdateControls();
    }
    // The icon and the commands for the state, then RefreshDialog.
    virtual void UpdateControls() = 0;
    // Where the reader stands in its file (none: closed), for the position display.
    void PublishPosition(const CWaveFile* file, DWORD savedPosition);

    // The custom dialog: refused while one is open, or without the program's GUI application.
    HRESULT OpenTransportDialog(HWND* pWnd, CTransportDlg* (*make)(CReaderTransport&));
    HRESULT CloseTransportDialog();
    // The open dialog's state display (with the position), or its position only, on the GUI
    // thread; nothing while no dialog is open or the block runs in no scheduler.
    void RefreshDialog();
    void RefreshDialogPosition();

    std::atomic<int> m_state;
    CGotoRequests m_goto;

private:
    void InvokeRefresh(void (*refresh)(DWORD_PTR));
    static void RefreshOnGui(DWORD_PTR self);
    static void RefreshPositionOnGui(DWORD_PTR self);

    CZtrBlock& m_block;
    const int m_idle;
    mutable std::mutex m_positionLock;
    bool m_open = false;
    DWORD m_savedPosition = 0;
    DWORD m_length = 0;
    // GUI thread only; m_dialogOpen tells the scheduler thread whether to ask for refreshes.
    CTransportDlg* m_dialog = nullptr;
    std::atomic<bool> m_dialogOpen{false};
};
