// The receivers of the movie file graph's frames. CGrabberCallbackBase is the minimal object an
// owner derives its own receiver from; CGrabberCallback is the graph's forwarding object between
// its streaming thread and the owner's receiver, which can hold the streaming thread after each
// frame until the owner asks for the next one (pulled frames) or let it run free.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "movie_media_types.h"

namespace ztr::extras {

class CGrabberCallbackBase : public ISampleGrabberCB {
public:
    CGrabberCallbackBase() = default;
    virtual ~CGrabberCallbackBase() = default;
    CGrabberCallbackBase(const CGrabberCallbackBase&) = delete;
    CGrabberCallbackBase& operator=(const CGrabberCallbackBase&) = delete;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(BufferCB)(double, BYTE*, LONG) override { return S_OK; }

private:
    std::atomic<ULONG> m_references{0};
};

class CGrabberCallback : public CGrabberCallbackBase {
public:
    CGrabberCallback() = default;
    ~CGrabberCallback() override;

    // Replaces the owner's receiver (NULL allowed), taking a reference on the new one.
    void SetClient(ISampleGrabberCB* client);
    // Forwards the frame unless stopped, then, unless free-running, waits for the stop or the
    // next-frame signal. A stop signal stays set, so every later frame passes at once until
    // Reset.
    STDMETHOD(BufferCB)(double sampleTime, BYTE* buffer, LONG length) override;

    // Before a run: both signals cleared, not stopped, free-running as given.
    void Reset(bool freeRunning);
    void SignalNextFrame();
    // Not forwarded any more, and a waiting streaming thread released for good.
    void SignalStop();
    bool Stopped() const { return m_stopped.load(); }

private:
    std::mutex m_lock;
    std::condition_variable m_signalled;
    ISampleGrabberCB* m_client = nullptr;
    std::atomic<bool> m_freeRunning{false};
    std::atomic<bool> m_stopped{false};
    bool m_stopSignal = false;
    bool m_nextSignal = false;
};

}  // namespace ztr::extras
