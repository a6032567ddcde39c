// The meeting point of a thread waiting in SendMessage and the window's thread.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/types.h"

namespace ztr {

struct SentMessageReply {
    void Complete(LRESULT value) {
        {
            std::lock_guard lock(mutex);
            result = value;
            done = true;
        }
        doneChanged.notify_all();
    }

    LRESULT Wait() {
        std::unique_lock lock(mutex);
        doneChanged.wait(lock, [this] { return done; });
        return result;
    }

    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    LRESULT result = 0;
};

}  // namespace ztr
