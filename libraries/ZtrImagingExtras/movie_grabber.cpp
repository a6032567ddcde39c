#include "movie_grabber.h"

namespace ztr::extras {

HRESULT CGrabberCallbackBase::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ISampleGrabberCB)) {
        *ppvObject = static_cast<ISampleGrabberCB*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CGrabberCallbackBase::AddRef() {
    return ++m_references;
}

ULONG CGrabberCallbackBase::Release() {
    const ULONG left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

CGrabberCallback::~CGrabberCallback() {
    SetClient(nullptr);
}

void CGrabberCallback::SetClient(ISampleGrabberCB* client) {
    if (client != nullptr) {
        client->AddRef();
    }
    ISampleGrabberCB* old = nullptr;
    {
        std::lock_guard guard(m_lock);
        old = m_client;
        m_client = client;
    }
    if (old != nullptr) {
        old->Release();
    }
}

HRESULT CGrabberCallback::BufferCB(double sampleTime, BYTE* buffer, LONG length) {
    HRESULT result = S_OK;
    ISampleGrabberCB* client = nullptr;
    {
        std::lock_guard guard(m_lock);
        client = m_stopped.load() ? nullptr : m_client;
        if (client != nullptr) {
            client->AddRef();
        }
    }
    if (client != nullptr) {
        result = client->BufferCB(sampleTime, buffer, length);
        client->Release();
    }
    if (!m_freeRunning.load()) {
        std::unique_lock guard(m_lock);
        m_signalled.wait(guard, [this] { return m_stopSignal || m_nextSignal; });
        // The next-frame signal is used up; the stop signal is not.
        if (!m_stopSignal) {
            m_nextSignal = false;
        }
    }
    return result;
}

void CGrabberCallback::Reset(bool freeRunning) {
    std::lock_guard guard(m_lock);
    m_freeRunning = freeRunning;
    m_stopSignal = false;
    m_nextSignal = false;
    m_stopped = false;
}

void CGrabberCallback::SignalNextFrame() {
    {
        std::lock_guard guard(m_lock);
        m_nextSignal = true;
    }
    m_signalled.notify_all();
}

void CGrabberCallback::SignalStop() {
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
        m_stopSignal = true;
    }
    m_signalled.notify_all();
}

}  // namespace ztr::extras
