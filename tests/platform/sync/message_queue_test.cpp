#include <gtest/gtest.h>

#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "sync_test_support.h"

namespace {

using ztr::test::AwaitWaiters;
using ztr::test::Events;
using ztr::test::JoinThread;
using ztr::test::StartThread;

HWND Window(std::intptr_t value) {
    return reinterpret_cast<HWND>(value);
}

// Each test runs its queue on a thread of its own, so that no test sees another's messages. The
// queue is made first: a thread without one cannot be posted to, not even by itself.
template <typename Body>
DWORD OnFreshThread(Body body) {
    return JoinThread(StartThread([&] {
        EnsureThreadMessageQueue();
        return static_cast<DWORD>(body());
    }));
}

TEST(PostThreadMessage, FailsForThreadsWithoutAQueueEndedOrUnknown) {
    HANDLE suspended = StartThread([] { return DWORD{0}; }, CREATE_SUSPENDED);
    const DWORD noQueue = GetThreadId(suspended);
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessage(noQueue, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    ResumeThread(suspended);
    JoinThread(suspended);

    DWORD ended = 0;
    HANDLE withQueue = StartThread(
        [] {
            EnsureThreadMessageQueue();
            return DWORD{0};
        },
        0, &ended);
    JoinThread(withQueue);
    for (DWORD id : {ended, DWORD{0}, DWORD{0xFFFFFFF0u}}) {
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessage(id, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    }
}

TEST(MsgWait, ReturnsAtOnceForAMessageQueuedBeforeTheWait) {
    EXPECT_EQ(OnFreshThread([] {
                  Events never(1, TRUE);
                  PostThreadMessage(GetCurrentThreadId(), WM_USER, 1, 2);
                  const DWORD result =
                      MsgWaitForMultipleObjects(1, never.data(), FALSE, 0, QS_ALLINPUT);
                  // The wait leaves the message in the queue.
                  MSG msg{};
                  const bool kept = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) &&
                                    msg.message == WM_USER && msg.wParam == 1 && msg.lParam == 2;
                  return kept ? result : WAIT_FAILED;
              }),
              WAIT_OBJECT_0 + 1);
}

TEST(MsgWait, WakesForAMessagePostedDuringTheWait) {
    Events never(1, TRUE);
    DWORD id = 0;
    HANDLE waiter = StartThread(
        [&] { return MsgWaitForMultipleObjects(1, never.data(), FALSE, INFINITE, QS_ALLINPUT); }, 0,
        &id);
    AwaitWaiters(never[0], 1);
    ASSERT_TRUE(PostThreadMessage(id, WM_APP, 0, 0));
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0 + 1);
}

TEST(MsgWait, WaitsForTheQueueAloneWithNoHandles) {
    Events started(1, TRUE);
    DWORD id = 0;
    HANDLE waiter = StartThread(
        [&] {
            EnsureThreadMessageQueue();
            SetEvent(started[0]);
            return MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_POSTMESSAGE);
        },
        0, &id);
    WaitForSingleObject(started[0], INFINITE);
    ASSERT_TRUE(PostThreadMessage(id, WM_USER, 0, 0));
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
}

TEST(MsgWait, ASignalledObjectComesBeforeTheQueueAndMasksSelectMessages) {
    EXPECT_EQ(OnFreshThread([] {
                  Events set(1, FALSE, TRUE);
                  PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
                  DWORD faults = 0;
                  faults += MsgWaitForMultipleObjects(1, set.data(), FALSE, 0, QS_ALLINPUT) !=
                            WAIT_OBJECT_0;
                  faults += MsgWaitForMultipleObjects(1, set.data(), FALSE, 0, QS_ALLINPUT) !=
                            WAIT_OBJECT_0 + 1;
                  // A posted WM_USER is not a timer message.
                  faults +=
                      MsgWaitForMultipleObjects(1, set.data(), FALSE, 10, QS_TIMER) != WAIT_TIMEOUT;
                  PostThreadMessage(GetCurrentThreadId(), WM_TIMER, 0, 0);
                  faults += MsgWaitForMultipleObjects(1, set.data(), FALSE, 0, QS_TIMER) !=
                            WAIT_OBJECT_0 + 1;
                  return faults;
              }),
              0u);
}

TEST(MsgWait, WaitForAllNeedsTheObjectsAndAMessage) {
    EXPECT_EQ(OnFreshThread([] {
                  Events manual(1, TRUE);
                  DWORD faults = 0;
                  SetEvent(manual[0]);
                  faults += MsgWaitForMultipleObjects(1, manual.data(), TRUE, 0, QS_ALLINPUT) !=
                            WAIT_TIMEOUT;
                  PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
                  faults += MsgWaitForMultipleObjects(1, manual.data(), TRUE, 0, QS_ALLINPUT) !=
                            WAIT_OBJECT_0;
                  return faults;
              }),
              0u);
}

// A pump in the manner of a worker thread: wait for the stop event or input, then drain the
// queue. Messages posted at any moment relative to the wait must all arrive.
TEST(MsgWait, APumpThatDrainsAfterEveryWakeMissesNothing) {
    constexpr int kMessages = 3000;
    Events stop(1, TRUE);
    Events ready(1, TRUE);
    DWORD id = 0;
    HANDLE pump = StartThread(
        [&] {
            EnsureThreadMessageQueue();
            SetEvent(ready[0]);
            DWORD received = 0;
            bool inOrder = true;
            while (received < static_cast<DWORD>(kMessages)) {
                const DWORD woke =
                    MsgWaitForMultipleObjects(1, stop.data(), FALSE, INFINITE, QS_ALLINPUT);
                if (woke != WAIT_OBJECT_0 + 1) {
                    break;
                }
                MSG msg{};
                while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    inOrder = inOrder && msg.message == WM_USER && msg.wParam == received;
                    ++received;
                }
            }
            return inOrder ? received : DWORD{0};
        },
        0, &id);
    WaitForSingleObject(ready[0], INFINITE);
    for (int i = 0; i < kMessages; ++i) {
        ASSERT_TRUE(PostThreadMessage(id, WM_USER, static_cast<WPARAM>(i), 0));
        if (i % 64 == 0) {
            Sleep(0);
        }
    }
    EXPECT_EQ(JoinThread(pump), static_cast<DWORD>(kMessages));
}

TEST(PeekMessage, FiltersByRangeAndWindowAndKeepsOrder) {
    EXPECT_EQ(OnFreshThread([] {
                  const DWORD self = GetCurrentThreadId();
                  MSG msg{};
                  DWORD faults = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
                  PostThreadMessage(self, WM_USER + 1, 0, 0);
                  PostThreadMessage(self, WM_USER + 5, 0, 0);
                  PostThreadMessage(self, WM_APP, 0, 0);
                  // Not removed: found again.
                  for (int i = 0; i < 2; ++i) {
                      faults += !PeekMessage(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE) ||
                                msg.message != WM_APP;
                  }
                  faults +=
                      PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 4, PM_REMOVE) != FALSE;
                  // Posted thread messages have no window.
                  faults += PeekMessage(&msg, Window(0x1000), 0, 0, PM_REMOVE) != FALSE;
                  faults += !PeekMessage(&msg, Window(-1), WM_USER + 5, WM_USER + 5, PM_REMOVE) ||
                            msg.message != WM_USER + 5;
                  for (UINT expected : {WM_USER + 1, WM_APP}) {
                      faults += !PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) ||
                                msg.message != expected || msg.hwnd != nullptr;
                  }
                  faults += PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
                  return faults;
              }),
              0u);
}

TEST(GetMessage, QuitComesAfterQueuedMessagesPassesFiltersAndComesOnce) {
    EXPECT_EQ(OnFreshThread([] {
                  const DWORD self = GetCurrentThreadId();
                  PostThreadMessage(self, WM_USER, 0, 0);
                  PostQuitMessage(3);
                  PostThreadMessage(self, WM_USER + 1, 0, 0);
                  MSG msg{};
                  DWORD faults = 0;
                  for (UINT expected : {WM_USER, WM_USER + 1}) {
                      faults += GetMessage(&msg, nullptr, 0, 0) != TRUE || msg.message != expected;
                  }
                  faults += GetMessage(&msg, nullptr, WM_APP, WM_APP) != FALSE ||
                            msg.message != WM_QUIT || msg.wParam != 3;
                  faults += PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
                  return faults;
              }),
              0u);
}

TEST(GetMessage, BlocksAcrossThreadsUntilAMatchingMessageAndEndsOnQuit) {
    Events ready(1, TRUE);
    DWORD id = 0;
    HANDLE loop = StartThread(
        [&] {
            EnsureThreadMessageQueue();
            SetEvent(ready[0]);
            MSG msg{};
            // Only WM_APP + 1 is asked for first; the WM_USER before it must wait its turn.
            if (GetMessage(&msg, nullptr, WM_APP + 1, WM_APP + 1) != TRUE ||
                msg.message != WM_APP + 1) {
                return DWORD{1000};
            }
            DWORD sum = 0;
            BOOL got = FALSE;
            while ((got = GetMessage(&msg, nullptr, 0, 0)) == TRUE) {
                sum += static_cast<DWORD>(msg.wParam);
            }
            return got == FALSE && msg.wParam == 9 ? sum : DWORD{2000};
        },
        0, &id);
    WaitForSingleObject(ready[0], INFINITE);
    PostThreadMessage(id, WM_USER, 5, 0);
    Sleep(5);
    PostThreadMessage(id, WM_APP + 1, 0, 0);
    PostThreadMessage(id, WM_USER, 7, 0);
    PostThreadMessage(id, WM_QUIT, 9, 0);
    EXPECT_EQ(JoinThread(loop), 12u);
}

TEST(GetMessage, RefusesANullMessage) {
    SetLastError(0);
    EXPECT_EQ(GetMessage(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
