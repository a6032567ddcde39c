// FrameSlot: the newest frame handed from a device's thread to the block that reads it, never
// shared unlocked. The device side offers a frame: when the reader is busy with the slot the frame
// is dropped (the reader would only see it after its pass anyway), otherwise the frame's buffer
// is swapped into the slot, so neither side copies under the lock. The reader takes the slot under
// the lock for the time of its pass, so a frame is never half-written while it is read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace ztr::capture {

class FrameSlot {
public:
    // The slot holds `bytes` bytes, zero-filled, with no frame yet.
    void Reset(std::size_t bytes) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frame.assign(bytes, 0);
        m_fresh = false;
        m_sequence = 0;
    }

    // Device side: swaps `frame` (of the slot's size) into the slot unless a reader holds it.
    // False: dropped (busy, or a frame of another size).
    bool Offer(std::vector<std::uint8_t>& frame, std::uint64_t sequence) {
        std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
        if (!guard.owns_lock() || frame.size() != m_frame.size()) {
            return false;
        }
        m_frame.swap(frame);
        m_fresh = true;
        m_sequence = sequence;
        return true;
    }

    // Device side, for a device that must not lose a frame to a busy reader: waits for the slot.
    bool Put(const std::uint8_t* data, std::size_t bytes, std::uint64_t sequence) {
        std::lock_guard<std::mutex> guard(m_lock);
        const std::size_t n = bytes < m_frame.size() ? bytes : m_frame.size();
        std::copy(data, data + n, m_frame.begin());
        m_fresh = true;
        m_sequence = sequence;
        return n == m_frame.size();
    }

    // Reader side: the slot locked for the life of the view.
    class View {
    public:
        explicit View(FrameSlot& slot) : m_slot(slot), m_guard(slot.m_lock) {}
        const std::vector<std::uint8_t>& Frame() const { return m_slot.m_frame; }
        // A frame arrived since the last view that consumed it.
        bool Fresh() const { return m_slot.m_fresh; }
        std::uint64_t Sequence() const { return m_slot.m_sequence; }
        void Consume() { m_slot.m_fresh = false; }

    private:
        FrameSlot& m_slot;
        std::lock_guard<std::mutex> m_guard;
    };

private:
    std::mutex m_lock;
    std::vector<std::uint8_t> m_frame;
    bool m_fresh = false;
    std::uint64_t m_sequence = 0;
};

}  // namespace ztr::capture
