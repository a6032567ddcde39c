// CTimedGraphWnd: a graph window whose plot is fed by a sampling timer of the engine's timer
// service; the timer runs between the block's Start and Stop, and ticks are ignored while paused
// (the block deactivated while it runs).
#pragma once

#include <atomic>

#include "graph_wnd.h"

class CZtrSchedulerClient;

class CTimedGraphWnd : public CGraphWnd {
public:
    CTimedGraphWnd(IGraphOwner* owner, CZtrSchedulerClient* scheduler)
        : CGraphWnd(owner), m_scheduler(scheduler) {}

    void Start();
    void Stop();
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused.load(); }
    UINT SampleTime() const { return m_sampleTime.load(); }
    UINT TimerId() const { return m_timerId.load(); }

protected:
    // One sample: the plot's Tick.
    virtual void TickPlot(CGraphPlot& plot) = 0;
    void BeforeDestroy() override { Stop(); }
    // Stores the period; a running timer starts again with it.
    void ChangeSampleTime(UINT ms);

private:
    static void TimerProc(UINT uID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

    CZtrSchedulerClient* m_scheduler;
    std::atomic<UINT> m_sampleTime{50};
    std::atomic<UINT> m_timerId{0};
    std::atomic<bool> m_paused{false};
};
