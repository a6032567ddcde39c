#include "remote_waiting_calls.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

// As many clients may wait at once; more calls queue until one of them is answered.
constexpr int kMostThreads = 16;

class CWaitingThreads {
public:
    void Run(std::function<void()> fn) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(fn));
        if (m_nIdle == 0 && m_nThreads < kMostThreads) {
            ++m_nThreads;
            // The threads serve until the process ends, as the calls they run may.
            std::thread([this] { Serve(); }).detach();
        }
        m_arrived.notify_one();
    }

private:
    void Serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_nIdle;
            m_arrived.wait(lock, [this] { return !m_calls.empty(); });
            --m_nIdle;
            std::function<void()> fn = std::move(m_calls.front());
            m_calls.pop_front();
            lock.unlock();
            fn();
            fn = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_calls;
    int m_nThreads = 0;
    int m_nIdle = 0;
};

}  // namespace

void RunWaitingCall(std::function<void()> fn) {
    // Never destroyed: its threads outlive every static.
    static CWaitingThreads* pThreads = new CWaitingThreads();
    pThreads->Run(std::move(fn));
}

}  // namespace ztr::remote
