#include "reader_transport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <unordered_set>

#include "platform/qt/message_event.h"
#include "transport_dialog.h"

namespace {

// The transports alive: a refresh handed to the GUI thread may arrive after its block is gone.
std::mutex g_liveLock;
std::unordered_set<const CReaderTransport*> g_live;

}  // namespace

int StateOfButton(TransportButton button) {
    switch (button) {
        case TransportButton::kPlay:
            return kPlayState;
        case TransportButton::kPause:
            return kPauseState;
        case TransportButton::kStop:
            return kStopState;
        case TransportButton::kRewind:
            return kRewindState;
        case TransportButton::kFastForward:
            return kFastForwardState;
        default:
            return -1;
    }
}

CReaderTransport::CReaderTransport(CZtrBlock& block, int idleState)
    : m_state(idleState), m_block(block), m_idle(idleState) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    g_live.insert(this);
}

CReaderTransport::~CReaderTransport() {
    std::lock_guard<std::mutex> guard(g_liveLock);
    g_live.erase(this);
    if (m_dialog != nullptr) {
        // A host that releases the block without closing its page: the page goes with it.
        if (QThread::currentThread() == m_dialog->thread()) {
            delete m_dialog;
        } else {
            m_dialog->Detach();
            m_dialog->deleteLater();
        }
    }
}

TransportPosition CReaderTransport::Position() const {
    std::lock_guard<std::mutex> guard(m_positionLock);
    if (Idle() || !m_open) {
        return {};
    }
    const auto percent =
        static_cast<unsigned long long>(m_savedPosition) * 100 / std::max<DWORD>(m_length, 1);
    return {m_savedPosition, static_cast<int>(std::min<unsigned long long>(percent, 100))};
}

void CReaderTransport::PublishPosition(const CWaveFile* file, DWORD savedPosition) {
    const bool open = file != nullptr && file->IsOpen();
    std::lock_guard<std::mutex> guard(m_positionLock);
    m_open = open;
    m_savedPosition = savedPosition;
    m_length = open ? file->GetLength() : 0;
}

void CReaderTransport::OnButton(TransportButton button) {
    if (!Idle()) {
        Command(button);
    }
}

void CReaderTransport::Command(TransportButton button) {
    if (button == TransportButton::kGotoBeginning || button == TransportButton::kGotoEnd) {
        m_goto.Request(button == TransportButton::kGotoBeginning,
                       button == TransportButton::kGotoEnd);
        return;
    }
    if (button == TransportButton::kStop) {
        m_goto.Request(true, false);
    }
    SetState(StateOfButton(button));
}

HRESULT CReaderTransport::OpenTransportDialog(HWND* pWnd,
                                              CTransportDlg* (*make)(CReaderTransport&)) {
    if (pWnd != nullptr) {
        *pWnd = nullptr;
    }
    // Widgets need the program's GUI application: without one there is no dialog to show.
    if (pWnd == nullptr || m_dialog != nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return E_FAIL;
    }
    m_dialog = make(*this);
    m_dialogOpen = true;
    m_dialog->ShowState();
    *pWnd = ztr::ToHwnd(m_dialog);
    return S_OK;
}

HRESULT CReaderTransport::CloseTransportDialog() {
    if (m_dialog == nullptr) {
        return E_FAIL;
    }
    CTransportDlg* dialog = m_dialog;
    m_dialogOpen = false;
    m_dialog = nullptr;
    dialog->hide();
    delete dialog;
    return S_OK;
}

void CReaderTransport::RefreshDialog() {
    InvokeRefresh(&CReaderTransport::RefreshOnGui);
}

void CReaderTransport::RefreshDialogPosition() {
    InvokeRefresh(&CReaderTransport::RefreshPositionOnGui);
}

// Handed over without waiting: a pass must not wait for the GUI thread, which may itself be
// waiting for the scheduler.
void CReaderTransport::InvokeRefresh(void (*refresh)(DWORD_PTR)) {
    if (m_dialogOpen.load() && m_block.IsConnectedToScheduler()) {
        m_block.InvokeGUICallback(refresh, reinterpret_cast<DWORD_PTR>(this), 0);
    }
}

void CReaderTransport::RefreshOnGui(DWORD_PTR self) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    auto* transport = reinterpret_cast<CReaderTransport*>(self);
    if (g_live.count(transport) != 0 && transport->m_dialog != nullptr) {
        transport->m_dialog->ShowState();
    }
}

void CReaderTransport::RefreshPositionOnGui(DWORD_PTR self) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    auto* transport = reinterpret_cast<CReaderTransport*>(self);
    if (g_live.count(transport) != 0 && transport->m_dialog != nullptr) {
        transport->m_dialog->ShowPosition();
    }
}
