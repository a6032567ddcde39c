#include "timed_graph_wnd.h"

#include "zontara/sdk/scheduler_client.h"

namespace {

constexpr UINT kTimerResolution = 1;
constexpr UINT kPeriodic = 1;

}  // namespace

void CTimedGraphWnd::Start() {
    const UINT ms = m_sampleTime.load();
    m_timerId = m_scheduler->SetMultimediaTimer(ms, kTimerResolution, &CTimedGraphWnd::TimerProc,
                                                reinterpret_cast<DWORD_PTR>(this), kPeriodic, ms);
}

void CTimedGraphWnd::Stop() {
    const UINT id = m_timerId.exchange(0);
    if (id != 0) {
        m_scheduler->KillMultimediaTimer(id);
    }
}

void CTimedGraphWnd::ChangeSampleTime(UINT ms) {
    m_sampleTime = ms != 0 ? ms : 1;
    if (m_timerId.load() != 0) {
        Stop();
        Start();
    }
}

void CTimedGraphWnd::TimerProc(UINT uID, UINT /*uMsg*/, DWORD_PTR dwUser, DWORD_PTR /*dw1*/,
                               DWORD_PTR /*dw2*/) {
    auto* self = reinterpret_cast<CTimedGraphWnd*>(dwUser);
    if (uID != self->m_timerId.load() || self->m_paused.load()) {
        return;
    }
    self->WithPlot<CGraphPlot>([self](CGraphPlot& plot) { self->TickPlot(plot); });
}
