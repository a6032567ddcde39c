// The graph blocks' host: the generic fake host's manager and scheduler, the scheduler also
// keeping the sampling timer a block sets so that a test ticks it by hand, and answering whether
// the block is started.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "generic_host.h"

namespace graphtest {

class TimerScheduler : public gentest::GenericScheduler {
public:
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uDelay, UINT uResolution, ZTR_TimerCallback lpTimerCallback,
     DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) override;
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR dwCookie, UINT uTimerId) override;
    HRESULT IsBlockStarted(DWORD_PTR dwCookie, BOOL* pb) override;

    // Runs the running timer's call-back n times, as the timer thread would; false without one.
    bool Fire(int n = 1);
    UINT RunningTimer() const { return m_running; }
    UINT LastDelay() const { return m_delay; }

    BOOL started = FALSE;

private:
    ZTR_TimerCallback m_callback = nullptr;
    DWORD_PTR m_user = 0;
    UINT m_running = 0;
    UINT m_next = 1;
    UINT m_delay = 0;
};

// A graph block with the fake host around it (GenericHost's operations, with the timer
// scheduler).
class GraphHost {
public:
    explicit GraphHost(REFCLSID clsid);
    ~GraphHost();
    GraphHost(const GraphHost&) = delete;
    GraphHost& operator=(const GraphHost&) = delete;

    IZontaraBlockEx* block() { return m_block.get(); }
    void Connect();
    void Disconnect();

    HRESULT SetInt(int ID, int value);
    HRESULT SetDouble(int ID, double value);
    HRESULT SetText(int ID, const std::string& text);
    HRESULT Command(int ID);
    int GetInt(int ID);
    double GetDouble(int ID);
    std::string GetText(int ID);

    HRESULT Init() { return m_block->Init(); }
    HRESULT Start() {
        scheduler.started = TRUE;
        return m_block->Start();
    }
    HRESULT Execute() { return m_block->Execute(0, 0); }
    HRESULT Stop() {
        scheduler.started = FALSE;
        return m_block->Stop();
    }
    HRESULT Done() { return m_block->Done(); }

    gentest::GenericManager manager;
    TimerScheduler scheduler;

private:
    gentest::Ptr<IZontaraBlockEx> m_block;
    bool m_connected = false;
};

// The graph window on screen (the one made last when several are), NULL when there is none.
QWidget* GraphWindow();
// The window's picture as it paints now.
QImage Grab(QWidget* window);
void SaveShot(const QImage& image, const std::string& name);

}  // namespace graphtest
