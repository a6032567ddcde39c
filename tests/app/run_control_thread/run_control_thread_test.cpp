// The run-control thread carries out lock, start, stop and unlock for a patch of test blocks and
// posts each outcome to a window that stands in for the patch's view window. The window plays the
// document's part as far as the thread depends on it: it ends the thread after a failed lock or a
// release, and it unlocks a running patch by stopping it first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "patch_test_support.h"
#include "platform/qt/message_event.h"
#include "platform/sync.h"
#include "zontara/app/shell/patch_gui_thread.h"
#include "zontara/block_info.h"

namespace {

using patchtest::CallsOf;
using patchtest::TakeJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

// The view window, on the GUI thread: records every message it receives and answers the outcomes
// as the document does.
class ViewWindow : public ztr::MessageTarget {
public:
    // The lock command: a new thread for the patch, then its initialisation.
    void Lock(CPatchData* pPatchData, CEnginePatchView* pPatchView, BOOL bEnableProfiling) {
        pThread = CPatchGUIThread::Create();
        ASSERT_NE(pThread, nullptr);
        pThread->SetPatchData(pPatchData);
        pThread->SetPatchView(pPatchView);
        pThread->SetEnableProfiling(bEnableProfiling);
        Post(WM_PATCH_INITIALIZE);
    }
    // The unlock command: a running patch is stopped first and released when the stop is done.
    void Unlock() {
        if (bRunning) {
            bReleasePending = true;
            Post(WM_PATCH_STOP);
        } else {
            Post(WM_PATCH_RELEASE);
        }
    }
    void Post(UINT nMessage) const { EXPECT_TRUE(pThread->PostThreadMessage(nMessage)); }

    std::vector<UINT> notices;
    // NULL once the thread was told to end, as the document forgets it then.
    CPatchGUIThread* pThread = nullptr;
    // Every thread told to end, by a handle of the test's own.
    std::vector<HANDLE> endedThreads;
    bool bRunning = false;
    bool bReleasePending = false;

protected:
    LRESULT OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 0);
        notices.push_back(nMessage);
        switch (nMessage) {
            case WM_PATCH_STARTED:
                bRunning = true;
                break;
            case WM_PATCH_STOPPED:
                bRunning = false;
                if (bReleasePending) {
                    bReleasePending = false;
                    Post(WM_PATCH_RELEASE);
                }
                break;
            case WM_PATCH_INITFAILED:
            case WM_PATCH_RELEASED:
            case WM_PATCH_RELEASEFAILED:
                EndThread();
                break;
            default:
                break;
        }
        return 0;
    }

private:
    void EndThread() {
        // The object closes its handle as it deletes itself: keep a reference to wait on.
        HANDLE hThread = nullptr;
        EXPECT_TRUE(DuplicateHandle(pThread->GetThreadHandle(), &hThread));
        endedThreads.push_back(hThread);
        Post(WM_PATCH_ENDTHREAD);
        pThread = nullptr;
    }
};

// The patch view as the thread sees it: the window above, and the unlock-event commands.
class ThreadPatchView : public enginefakes::PatchView {
public:
    explicit ThreadPatchView(ViewWindow& window) : m_window(window) {}

    HWND GetViewWindow() const override { return m_window.Hwnd(); }
    // Takes the blocks' calls so far, to show what the commands saw of the blocks.
    void FireUnlockCommands() override {
        ++unlockFirings;
        journalAtUnlock = TakeJournal();
    }

    // Written on the run-control thread before its outcome is posted; read after it arrived.
    std::atomic<int> unlockFirings{0};
    std::vector<std::string> journalAtUnlock;

private:
    ViewWindow& m_window;
};

class RunControlThreadTest : public patchtest::PatchTest {
protected:
    ~RunControlThreadTest() override {
        // A test that failed half-way leaves its thread: unlock the patch and end it.
        if (view.pThread != nullptr) {
            view.Unlock();
            PumpUntil([&] { return view.pThread == nullptr; });
        }
        for (HANDLE hThread : view.endedThreads) {
            WaitForSingleObject(hThread, INFINITE);
            CloseHandle(hThread);
        }
    }

    // Runs the GUI thread's events until the condition holds; false if it never does in 20 s.
    static bool PumpUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    bool PumpUntilNotices(size_t nCount) {
        return PumpUntil([&] { return view.notices.size() >= nCount; });
    }

    // Each thread told to end so far has ended, with exit code 0.
    void ExpectThreadsEnded(size_t nCount) {
        ASSERT_EQ(view.endedThreads.size(), nCount);
        for (HANDLE hThread : view.endedThreads) {
            ASSERT_EQ(WaitForSingleObject(hThread, INFINITE), WAIT_OBJECT_0);
            DWORD dwExitCode = STILL_ACTIVE;
            EXPECT_TRUE(GetExitCodeThread(hThread, &dwExitCode));
            EXPECT_EQ(dwExitCode, 0u);
            CloseHandle(hThread);
        }
        view.endedThreads.clear();
    }

    // An active source feeding a passive block on its main input.
    void AddChain() {
        pSource = Add({"source", true, {}});
        pSink = Add({"sink", false, {kRequired}, false});
        Link(pSource, pSink, 0);
    }

    ViewWindow view;
    ThreadPatchView threadView{view};
    CBlockInstance* pSource = nullptr;
    CBlockInstance* pSink = nullptr;
};

TEST_F(RunControlThreadTest, LockStartStopUnlockEachAnsweredByItsNotice) {
    AddChain();
    view.Lock(patch.get(), &threadView, TRUE);
    ASSERT_TRUE(PumpUntilNotices(1));
    EXPECT_EQ(view.notices.back(), WM_PATCH_INITIALIZED);
    EXPECT_EQ(patch->GetProfiling(), 1);
    EXPECT_EQ(pSink->GetScheduler(), pSource->GetScheduler());

    view.Post(WM_PATCH_START);
    ASSERT_TRUE(PumpUntilNotices(2));
    EXPECT_EQ(view.notices.back(), WM_PATCH_STARTED);
    // The patch runs on its scheduler thread, not on the run-control thread.
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 3; }));

    view.Post(WM_PATCH_STOP);
    ASSERT_TRUE(PumpUntilNotices(3));
    EXPECT_EQ(view.notices.back(), WM_PATCH_STOPPED);
    EXPECT_THAT(view.endedThreads, IsEmpty());

    view.Unlock();
    ASSERT_TRUE(PumpUntilNotices(4));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                          WM_PATCH_RELEASED));
    EXPECT_TRUE(patch->GetActiveBlocks().empty());
    ExpectThreadsEnded(1);

    // The unlock commands fired once, while every block was still initialised.
    EXPECT_EQ(threadView.unlockFirings.load(), 1);
    EXPECT_THAT(CallsOf(threadView.journalAtUnlock, "source"),
                ElementsAre("Init", "Check", "Start", "Stop"));
    EXPECT_THAT(CallsOf(TakeJournal(), "source"), ElementsAre("Done"));
}

TEST_F(RunControlThreadTest, RequestsPostedAtOnceWaitTheirTurn) {
    // Lock & Start, then stop and unlock, all posted before the thread has done anything: each
    // waits in the queue behind the one before.
    AddChain();
    view.Lock(patch.get(), &threadView, FALSE);
    for (UINT nMessage : {WM_PATCH_START, WM_PATCH_STOP, WM_PATCH_RELEASE})
        view.Post(nMessage);
    ASSERT_TRUE(PumpUntilNotices(4));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                          WM_PATCH_RELEASED));
    ExpectThreadsEnded(1);
    EXPECT_THAT(CallsOf(threadView.journalAtUnlock, "sink"),
                ElementsAre("Init", "Check", "Start", "Stop"));
}

TEST_F(RunControlThreadTest, UnlockOfARunningPatchStopsItFirst) {
    AddChain();
    view.Lock(patch.get(), &threadView, FALSE);
    ASSERT_TRUE(PumpUntilNotices(1));
    EXPECT_EQ(patch->GetProfiling(), 0);
    view.Post(WM_PATCH_START);
    ASSERT_TRUE(PumpUntilNotices(2));

    view.Unlock();
    ASSERT_TRUE(PumpUntil([&] { return view.pThread == nullptr; }));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTED, WM_PATCH_STOPPED,
                                          WM_PATCH_RELEASED));
    ExpectThreadsEnded(1);
    // The blocks stopped before the unlock commands fired, and were done after.
    EXPECT_THAT(CallsOf(threadView.journalAtUnlock, "source"),
                ElementsAre("Init", "Check", "Start", "Stop"));
    EXPECT_THAT(CallsOf(TakeJournal(), "source"), ElementsAre("Done"));
}

TEST_F(RunControlThreadTest, FailedLockEndsItsThreadAndANewLockMakesANewOne) {
    // Passive blocks only: nothing to schedule.
    CBlockInstance* pFirst = Add({"first", false, {0}});
    CBlockInstance* pSecond = Add({"second", false, {0}, false});
    Link(pFirst, pSecond, 0);
    view.Lock(patch.get(), &threadView, FALSE);
    const DWORD dwFailedThread = view.pThread->GetThreadId();
    ASSERT_TRUE(PumpUntilNotices(1));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITFAILED));
    EXPECT_EQ(view.pThread, nullptr);
    ExpectThreadsEnded(1);
    // Nothing was locked, so nothing was unlocked.
    EXPECT_EQ(threadView.unlockFirings.load(), 0);
    EXPECT_TRUE(patch->GetActiveBlocks().empty());

    // With an active block the next lock succeeds, on a thread of its own.
    CBlockInstance* pDriver = Add({"driver", true, {}});
    Link(pDriver, pFirst, 0);
    view.notices.clear();
    view.Lock(patch.get(), &threadView, FALSE);
    EXPECT_NE(view.pThread->GetThreadId(), dwFailedThread);
    ASSERT_TRUE(PumpUntilNotices(1));
    EXPECT_EQ(view.notices.back(), WM_PATCH_INITIALIZED);
    view.Unlock();
    ASSERT_TRUE(PumpUntilNotices(2));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_RELEASED));
    ExpectThreadsEnded(1);
}

TEST_F(RunControlThreadTest, FailedStartLeavesThePatchLocked) {
    AddChain();
    Block(pSource).startResult = E_FAIL;
    view.Lock(patch.get(), &threadView, FALSE);
    view.Post(WM_PATCH_START);
    ASSERT_TRUE(PumpUntilNotices(2));
    EXPECT_THAT(view.notices, ElementsAre(WM_PATCH_INITIALIZED, WM_PATCH_STARTFAILED));
    EXPECT_FALSE(patch->GetActiveBlocks().empty());
    EXPECT_THAT(view.endedThreads, IsEmpty());

    view.Unlock();
    ASSERT_TRUE(PumpUntilNotices(3));
    EXPECT_EQ(view.notices.back(), WM_PATCH_RELEASED);
    ExpectThreadsEnded(1);
}

}  // namespace
