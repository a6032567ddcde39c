// The layer's own sources, for tests and for users without a camera.
//
// The push source ("loopback:push") delivers what a test pushes, in the order pushed, on the
// stream's own thread; a frame pushed while no stream is started is dropped. Unplug makes a started
// push stream report itself lost, as a camera pulled from its socket does.
//
// The DV loopback camera stands for a camcorder on the IEEE-1394 bus: while one is set, the DV
// device list holds it (dv_devices.h) and opening it gives the pattern (or pushed frames) at the
// DV frame size of its standard and resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/capture/frame_format.h"

namespace ztr::capture::loopback {

// Queues a frame for the started push stream; false (and the frame dropped) when none is started
// or the frame's size is not that of the stream's format.
bool PushFrame(const std::vector<std::uint8_t>& frame);
// The started push stream's format; nullopt while none is started.
std::optional<FrameFormat> PushFormat();
// Frames delivered by push streams since the process started.
std::uint64_t PushedDelivered();
// The started push stream reports itself lost.
void Unplug();

// The format the push and pattern sources use for a request that asks for the device's own
// (default: Bgr24, 320 × 240).
void SetDeviceFormat(const FrameFormat& format);
FrameFormat DeviceFormat();

}  // namespace ztr::capture::loopback
