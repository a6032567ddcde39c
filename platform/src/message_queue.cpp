#include "message_queue.h"

#include <algorithm>

#include "platform/clock.h"
#include "waiter.h"

namespace ztr::kernel {
namespace {

constexpr DWORD kPostedKinds = QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;

HWND ThreadMessagesOnly() {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
}

}  // namespace

bool QueueFilter::Matches(const MSG& msg) const {
    if (msg.message == WM_QUIT) {
        return MatchesQuit();
    }
    const bool kind =
        (wakeMask & kPostedKinds) != 0 || (msg.message == WM_TIMER && (wakeMask & QS_TIMER) != 0);
    const bool window =
        hwnd == nullptr || (hwnd == ThreadMessagesOnly() ? msg.hwnd == nullptr : msg.hwnd == hwnd);
    const bool range = (filterMin == 0 && filterMax == 0) ||
                       (msg.message >= filterMin && msg.message <= filterMax);
    return kind && window && range;
}

bool QueueFilter::MatchesQuit() const {
    return (wakeMask & kPostedKinds) != 0;
}

void MessageQueue::Post(const MSG& msg, Wakes& wakes) {
    messages_.push_back(msg);
    UpdateEmpty();
    if (waiter != nullptr && waiter->filter->Matches(msg)) {
        Recheck(*waiter, wakes);
    }
}

void MessageQueue::PostQuit(int exitCode) {
    quitPending_ = true;
    quitCode_ = exitCode;
    UpdateEmpty();
}

bool MessageQueue::HasMatch(const QueueFilter& filter) const {
    return (quitPending_ && filter.MatchesQuit()) ||
           std::any_of(messages_.begin(), messages_.end(),
                       [&](const MSG& msg) { return filter.Matches(msg); });
}

bool MessageQueue::Take(const QueueFilter& filter, bool remove, MSG* msg) {
    const auto found = std::find_if(messages_.begin(), messages_.end(),
                                    [&](const MSG& queued) { return filter.Matches(queued); });
    if (found != messages_.end()) {
        *msg = *found;
        if (remove) {
            messages_.erase(found);
            UpdateEmpty();
        }
        return true;
    }
    if (quitPending_ && filter.MatchesQuit()) {
        *msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), POINT{0, 0}};
        quitPending_ = !remove;
        UpdateEmpty();
        return true;
    }
    return false;
}

}  // namespace ztr::kernel
