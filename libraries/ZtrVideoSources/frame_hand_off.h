// CFrameHandOff: how a capture stream's frames reach a block woken by its own event (the DV input
// and the frame grabber). On the device's thread each frame is swapped into the slot and the wake
// event signalled, unless the block is paused (stopped: no frame and no wake after Stop) or busy
// reading the slot (the frame is dropped, never half-written). A device that goes away is noted
// once and wakes the block so that it can say so.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "platform/capture/capture_device.h"
#include "platform/capture/frame_slot.h"
#include "platform/sync.h"

namespace ztr::video {

class CFrameHandOff {
public:
    // Ready for frames of `bytes`, waking `wake`; paused until Resume.
    void Arm(std::size_t bytes, HANDLE wake) {
        m_slot.Reset(bytes);
        m_wake = wake;
        m_paused = true;
        std::lock_guard<std::mutex> guard(m_lossLock);
        m_loss.reset();
        m_lost = false;
    }

    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    ztr::capture::StreamEvents Events() {
        return {[this](ztr::capture::Frame& frame) { OnFrame(frame); },
                [this](const std::string& why) { OnLost(why); }};
    }

    // The device's loss, the first time it is asked after the loss; nullopt otherwise.
    std::optional<std::string> TakeLoss() {
        std::lock_guard<std::mutex> guard(m_lossLock);
        auto loss = std::move(m_loss);
        m_loss.reset();
        return loss;
    }
    bool Lost() const { return m_lost; }

    ztr::capture::FrameSlot& Slot() { return m_slot; }
    std::uint64_t Delivered() const { return m_delivered; }

private:
    void OnFrame(ztr::capture::Frame& frame) {
        if (m_paused || m_lost) {
            return;
        }
        if (m_slot.Offer(frame.data, frame.sequence)) {
            m_delivered.fetch_add(1);
            SetEvent(m_wake);
        }
    }

    void OnLost(const std::string& why) {
        {
            std::lock_guard<std::mutex> guard(m_lossLock);
            m_loss = why;
            m_lost = true;
        }
        SetEvent(m_wake);
    }

    ztr::capture::FrameSlot m_slot;
    HANDLE m_wake = nullptr;
    std::atomic<bool> m_paused{true};
    std::atomic<bool> m_lost{false};
    std::atomic<std::uint64_t> m_delivered{0};
    std::mutex m_lossLock;
    std::optional<std::string> m_loss;
};

}  // namespace ztr::video
