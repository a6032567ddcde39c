#include "platform/capture/dv_devices.h"

#include <mutex>

#include "loopback_streams.h"

namespace ztr::capture {

namespace {

std::mutex g_dvLock;
std::optional<loopback::DvCamera> g_dvCamera;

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
    std::vector<DeviceInfo> devices;
    if (loopback::GetDvCamera()) {
        devices.push_back(
            {"Zontara DV Loopback", loopback::kDvBusPath, loopback::kDvBusPath, std::nullopt});
    }
    return devices;
}

std::optional<DvSignal> ReadDvSignal(const std::string& busPath) {
    const auto camera = loopback::GetDvCamera();
    if (busPath != loopback::kDvBusPath || !camera) {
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
    const auto camera = loopback::GetDvCamera();
    if (busPath != loopback::kDvBusPath || !camera) {
        if (error != nullptr) {
            *error = {OpenRefusal::NoDevice, "no DV device at " + busPath};
        }
        return nullptr;
    }
    const double fps = camera->standard == DvStandard::Pal ? 25.0 : 30000.0 / 1001.0;
    return detail::OpenLoopback(busPath, camera->pushed,
                                DvFrameFormat(camera->standard, resolution), fps, std::move(events),
                                error);
}

namespace loopback {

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
