#include "platform/capture/dv_devices.h"

#include <mutex>

#include "device_claims.h"
#include "dv_bus.h"
#include "loopback_streams.h"

namespace ztr::capture {

namespace {

constexpr int kSignalWaitMs = 500;

std::mutex g_dvLock;
std::optional<loopback::DvCamera> g_dvCamera;

class DvFeedStream;
std::mutex g_feedLock;
DvFeedStream* g_feed = nullptr;

// The loopback camera sending DV frames: what PushDvFrame hands over goes through the receiver a
// camcorder's frames go through.
class DvFeedStream : public CaptureStream {
public:
    DvFeedStream(const std::string& busPath, DvStandard standard, DvResolution resolution,
                 StreamEvents events)
        : m_claim(busPath),
          m_format(DvFrameFormat(standard, resolution)),
          m_fps(standard == DvStandard::Pal ? 25.0 : 30000.0 / 1001.0),
          m_receiver(resolution, std::move(events)) {}
    ~DvFeedStream() override { Stop(); }

    FrameFormat Format() const override { return m_format; }
    double Fps() const override { return m_fps; }

    bool Start(std::string* why) override {
        std::lock_guard<std::mutex> guard(g_feedLock);
        if (g_feed != nullptr && g_feed != this) {
            if (why != nullptr) {
                *why = detail::kBusy;
            }
            return false;
        }
        m_receiver.Reset();
        g_feed = this;
        return true;
    }

    // Frames are handed over under the feed's lock: none runs after Stop returns.
    void Stop() override {
        std::lock_guard<std::mutex> guard(g_feedLock);
        if (g_feed == this) {
            g_feed = nullptr;
        }
    }

    bool Receive(const std::vector<std::uint8_t>& frame) {
        return m_receiver.Receive(frame.data(), frame.size());
    }

private:
    detail::ClaimGuard m_claim;
    FrameFormat m_format;
    double m_fps;
    DvFrameReceiver m_receiver;
};

}  // namespace

FrameFormat DvFrameFormat(DvStandard standard, DvResolution resolution) {
    const bool pal = standard == DvStandard::Pal;
    switch (resolution) {
        case DvResolution::Full:
            return {PixelFormat::Bgr24, 720, pal ? 576 : 480};
        case DvResolution::Half:
            return {PixelFormat::Bgr24, 360, pal ? 288 : 240};
        case DvResolution::Quarter:
            return {PixelFormat::Bgr24, 180, pal ? 144 : 120};
        case DvResolution::Dc:
            return {PixelFormat::Bgr24, 88, pal ? 72 : 60};
    }
    return {PixelFormat::Bgr24, 0, 0};
}

std::vector<DeviceInfo> ListDvDevices() {
    std::vector<DeviceInfo> devices = detail::ListBusDvDevices();
    if (loopback::GetDvCamera()) {
        devices.push_back(
            {"Zontara DV Loopback", loopback::kDvBusPath, loopback::kDvBusPath, std::nullopt});
    }
    return devices;
}

std::string DvBusProblem() {
    return detail::BusProblem();
}

std::optional<DvSignal> ReadDvSignal(const std::string& busPath) {
    if (busPath != loopback::kDvBusPath) {
        return detail::ProbeBusDvSignal(busPath, kSignalWaitMs);
    }
    const auto camera = loopback::GetDvCamera();
    if (!camera) {
        return std::nullopt;
    }
    DvSignal signal;
    signal.mediaPresent = camera->mediaPresent;
    if (camera->mediaPresent) {
        signal.standard = camera->standard;
    }
    return signal;
}

std::unique_ptr<CaptureStream> OpenDvCapture(const std::string& busPath, DvResolution resolution,
                                             StreamEvents events, OpenError* error) {
    if (busPath != loopback::kDvBusPath) {
        return detail::OpenBusDvCapture(busPath, resolution, std::move(events), error);
    }
    const auto camera = loopback::GetDvCamera();
    if (!camera) {
        if (error != nullptr) {
            *error = {OpenRefusal::NoDevice, "no DV device at " + busPath};
        }
        return nullptr;
    }
    if (camera->dvStream) {
        if (!detail::Claim(busPath)) {
            if (error != nullptr) {
                *error = {OpenRefusal::Busy, detail::kBusy};
            }
            return nullptr;
        }
        return std::make_unique<DvFeedStream>(busPath, camera->standard, resolution,
                                              std::move(events));
    }
    const double fps = camera->standard == DvStandard::Pal ? 25.0 : 30000.0 / 1001.0;
    return detail::OpenLoopback(busPath, camera->pushed,
                                DvFrameFormat(camera->standard, resolution), fps, std::move(events),
                                error);
}

namespace loopback {

bool PushDvFrame(const std::vector<std::uint8_t>& frame) {
    std::lock_guard<std::mutex> guard(g_feedLock);
    return g_feed != nullptr && g_feed->Receive(frame);
}

void SetDvCamera(std::optional<DvCamera> camera) {
    std::lock_guard<std::mutex> guard(g_dvLock);
    g_dvCamera = camera;
}

std::optional<DvCamera> GetDvCamera() {
    std::lock_guard<std::mutex> guard(g_dvLock);
    return g_dvCamera;
}

}  // namespace loopback

}  // namespace ztr::capture
