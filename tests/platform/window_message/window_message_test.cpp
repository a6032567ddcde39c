#include "platform/window_message.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/message_event.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT WM_TEST = WM_APP + 1;

// Runs the calling thread's events until done() holds, or gives up after a long while.
bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    QThread* thread;
};

// Messages handled by any Recorder, also by one that has been destroyed since.
std::atomic<int> g_handled{0};

class Recorder : public ztr::MessageTarget {
public:
    std::vector<Received> Log() {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return log_.size();
    }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        ++g_handled;
        {
            std::lock_guard lock(mutex_);
            log_.push_back({message, wParam, lParam, QThread::currentThread()});
        }
        return static_cast<LRESULT>(wParam) * 2 + lParam;
    }

private:
    std::mutex mutex_;
    std::vector<Received> log_;
};

TEST(WindowMessage, PostedMessagesArriveInOrderOnTheWindowsThread) {
    Recorder window;
    constexpr int kPosters = 3;
    constexpr int kEach = 300;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&window, p] {
            for (int i = 0; i < kEach; ++i) {
                ASSERT_TRUE(PostMessage(window.Hwnd(), WM_TEST, static_cast<WPARAM>(i), p));
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    ASSERT_TRUE(PumpUntil([&] { return window.Count() == kPosters * kEach; }));

    int next[kPosters] = {};
    for (const auto& r : window.Log()) {
        EXPECT_EQ(r.message, WM_TEST);
        EXPECT_EQ(r.thread, QThread::currentThread());
        ASSERT_GE(r.lParam, 0);
        ASSERT_LT(r.lParam, kPosters);
        EXPECT_EQ(r.wParam, static_cast<WPARAM>(next[r.lParam]++)) << "poster " << r.lParam;
    }
}

TEST(WindowMessage, PostReachesAWindowOnAnotherThread) {
    QThread worker;
    worker.start();
    auto* window = new Recorder();
    window->moveToThread(&worker);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(PostMessage(window->Hwnd(), WM_TEST, static_cast<WPARAM>(i), 0));
    }
    ASSERT_TRUE(PumpUntil([&] { return window->Count() == 10; }));
    for (const auto& r : window->Log()) {
        EXPECT_EQ(r.thread, &worker);
    }
    window->deleteLater();  // on its own thread, when the worker finishes
    worker.quit();
    worker.wait();
}

TEST(WindowMessage, SendReturnsTheHandlersResultFromAnyThread) {
    Recorder window;
    // Same thread: handled at once, no event loop involved.
    EXPECT_EQ(SendMessage(window.Hwnd(), WM_TEST, 20, 2), 42);
    ASSERT_EQ(window.Count(), 1u);

    // Another thread: waits for the window's thread, after the messages it posted before.
    std::atomic<bool> done{false};
    std::vector<LRESULT> results;
    std::thread sender([&] {
        PostMessage(window.Hwnd(), WM_TEST, 1, 0);
        PostMessage(window.Hwnd(), WM_TEST, 2, 0);
        for (int i = 0; i < 5; ++i) {
            results.push_back(SendMessage(window.Hwnd(), WM_TEST, 100 + i, 1));
        }
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); });
    if (!finished) {
        sender.detach();
        FAIL() << "SendMessage from another thread never returned";
    }
    sender.join();
    EXPECT_EQ(results, (std::vector<LRESULT>{201, 203, 205, 207, 209}));
    const auto log = window.Log();
    ASSERT_EQ(log.size(), 8u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].thread, QThread::currentThread());
    }
    EXPECT_EQ(log[1].wParam, 1u);
    EXPECT_EQ(log[2].wParam, 2u);
    EXPECT_EQ(log[3].wParam, 100u);
}

TEST(WindowMessage, SendToAWindowOnAnotherThreadWaitsForItsLoop) {
    QThread worker;
    worker.start();
    auto* window = new Recorder();
    window->moveToThread(&worker);
    EXPECT_EQ(SendMessage(window->Hwnd(), WM_TEST, 7, 3), 17);
    ASSERT_EQ(window->Count(), 1u);
    EXPECT_EQ(window->Log()[0].thread, &worker);
    window->deleteLater();
    worker.quit();
    worker.wait();
}

TEST(WindowMessage, MessagesForADestroyedWindowAreDropped) {
    g_handled = 0;
    auto* window = new Recorder();
    const HWND hwnd = window->Hwnd();
    EXPECT_TRUE(IsWindow(hwnd));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(PostMessage(hwnd, WM_TEST, static_cast<WPARAM>(i), 0));
    }
    delete window;
    QCoreApplication::processEvents();
    EXPECT_EQ(g_handled, 0);

    EXPECT_FALSE(IsWindow(hwnd));
    SetLastError(0);
    EXPECT_FALSE(PostMessage(hwnd, WM_TEST, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessage(hwnd, WM_TEST, 1, 1), 0);
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_FALSE(PostMessage(nullptr, WM_TEST, 0, 0));
}

// Another thread sends to a window whose thread is not running its events; the window is then
// destroyed on its own thread with the sent message still queued. The sender must get 0 back
// instead of waiting for ever (or the message being handled by freed memory).
TEST(WindowMessage, SenderIsReleasedWhenTheWindowDiesFirst) {
    g_handled = 0;
    auto* window = new Recorder();
    const HWND hwnd = window->Hwnd();
    std::atomic<bool> destroy{false};
    std::unique_ptr<QThread> owner(QThread::create([&] {
        while (!destroy) {
            std::this_thread::sleep_for(1ms);
        }
        delete window;
    }));
    window->moveToThread(owner.get());
    owner->start();

    std::atomic<bool> sent{false};
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] {
        result = SendMessage(hwnd, WM_TEST, 5, 5);
        sent = true;
    });
    std::this_thread::sleep_for(50ms);  // lets the message queue up before the window goes
    destroy = true;
    owner->wait();
    const bool returned = PumpUntil([&] { return sent.load(); });
    if (!returned) {
        sender.detach();
        FAIL() << "the sender was never released";
    }
    sender.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_handled, 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
