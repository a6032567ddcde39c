#include "platform/capture/capture_device.h"

#include "loopback_streams.h"
#include "platform/capture/loopback.h"
#include "platform/capture/v4l2_device.h"

namespace ztr::capture {

std::vector<DeviceInfo> ListDevices() {
    std::vector<DeviceInfo> devices = ListV4l2Devices(ActiveV4l2());
    devices.push_back({"Zontara Test Pattern", kPatternBusPath, kPatternBusPath, std::nullopt});
    devices.push_back({"Zontara Loopback", kPushBusPath, kPushBusPath, std::nullopt});
    return devices;
}

std::unique_ptr<CaptureStream> OpenCapture(const std::string& busPath,
                                           const CaptureRequest& request, StreamEvents events,
                                           OpenError* error) {
    const bool pattern = busPath == kPatternBusPath;
    if (pattern || busPath == kPushBusPath) {
        const FrameFormat format = request.deviceFormat ? loopback::DeviceFormat() : request.format;
        return detail::OpenLoopback(busPath, !pattern, format, request.fps, std::move(events),
                                    error);
    }
    for (const DeviceInfo& device : ListV4l2Devices(ActiveV4l2())) {
        if (device.busPath == busPath || device.node == busPath) {
            return OpenV4l2Capture(ActiveV4l2(), device.node, device.busPath, request,
                                   std::move(events), error);
        }
    }
    if (error != nullptr) {
        *error = {OpenRefusal::NoDevice, "no device at " + busPath};
    }
    return nullptr;
}

std::vector<std::uint8_t> SaveControls(CaptureStream& stream) {
    ControlSnapshot snapshot;
    for (const DeviceControl& control : stream.Controls()) {
        snapshot.values.emplace_back(control.id, control.value);
    }
    return snapshot.Encode();
}

bool RestoreControls(CaptureStream& stream, const std::vector<std::uint8_t>& bytes) {
    const auto snapshot = ControlSnapshot::Decode(bytes);
    if (!snapshot) {
        return false;
    }
    bool all = true;
    for (const auto& [id, value] : snapshot->values) {
        all = stream.SetControl(id, value) && all;
    }
    return all;
}

}  // namespace ztr::capture
