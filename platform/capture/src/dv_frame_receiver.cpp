#include <time.h>

#include <mutex>

#include "platform/capture/compressed_decoder.h"
#include "platform/capture/dv_devices.h"

namespace ztr::capture {

namespace {

constexpr std::size_t kNtscFrameBytes = 120000;  // 10 DIF sequences of 150 blocks of 80 bytes
constexpr std::size_t kPalFrameBytes = 144000;   // 12 sequences

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

std::optional<DvStandard> DvFrameStandard(const std::uint8_t* data, std::size_t bytes) {
    // The first DIF block is the header section (type 0); its fourth byte's top bit (DSF) is set
    // for 625 lines at 50 fields.
    if (data == nullptr || (bytes != kNtscFrameBytes && bytes != kPalFrameBytes) ||
        (data[0] >> 5) != 0) {
        return std::nullopt;
    }
    const DvStandard standard = (data[3] & 0x80) != 0 ? DvStandard::Pal : DvStandard::Ntsc;
    if ((standard == DvStandard::Pal) != (bytes == kPalFrameBytes)) {
        return std::nullopt;
    }
    return standard;
}

struct DvFrameReceiver::State {
    DvResolution resolution;
    StreamEvents events;
    mutable std::mutex lock;
    std::optional<DvStandard> standard;
    std::unique_ptr<CompressedDecoder> decoder;
    std::vector<std::uint8_t> picture;
    std::uint64_t sequence = 0;
};

DvFrameReceiver::DvFrameReceiver(DvResolution resolution, StreamEvents events)
    : m_state(std::make_unique<State>()) {
    m_state->resolution = resolution;
    m_state->events = std::move(events);
}

DvFrameReceiver::~DvFrameReceiver() = default;

bool DvFrameReceiver::Receive(const std::uint8_t* data, std::size_t bytes) {
    const auto standard = DvFrameStandard(data, bytes);
    std::unique_lock<std::mutex> guard(m_state->lock);
    const std::uint64_t sequence = m_state->sequence++;
    if (!standard) {
        return false;
    }
    const FrameFormat format = DvFrameFormat(*standard, m_state->resolution);
    if (m_state->decoder == nullptr || m_state->standard != standard) {
        // A camcorder switched between standards (a tape of the other one) gets a new decoder.
        m_state->decoder = std::make_unique<CompressedDecoder>(Compression::DvVideo, format, true);
    }
    m_state->standard = standard;
    if (m_state->picture.size() != FrameBytes(format)) {
        m_state->picture.assign(FrameBytes(format), 0);
    }
    if (!m_state->decoder->Decode(data, bytes, m_state->picture.data())) {
        return false;
    }
    guard.unlock();
    // The receiving thread's own picture: the sink may swap it away.
    Frame frame{m_state->picture, format, sequence, MonotonicNs()};
    if (m_state->events.frame) {
        m_state->events.frame(frame);
    }
    return true;
}

std::optional<DvStandard> DvFrameReceiver::LastStandard() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->standard;
}

void DvFrameReceiver::Reset() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->sequence = 0;
}

}  // namespace ztr::capture
