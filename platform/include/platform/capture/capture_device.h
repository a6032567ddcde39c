// The capture layer: video devices listed with a name and a bus path, opened with a request,
// started and stopped; while started, every frame reaches the client's sink on the device's own
// thread. Back-ends: V4L2 cameras and grabbers (/dev/video*; compressed frames decoded on the
// device's thread), and the layer's own sources, always
// listed after the cameras so that a user without a camera can pick one:
//   "Zontara Test Pattern" (bus path "loopback:pattern"): a moving pattern with a frame counter,
//       paced at the requested rate, any format and size (test_pattern.h);
//   "Zontara Loopback" (bus path "loopback:push"): the frames a test pushes (loopback.h).
// A device is opened by one client at a time: a second open is refused as busy.
//
// The sink never runs after Stop (or the stream's destruction) has returned, and must not call
// Start or Stop of its own stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/frame_format.h"

namespace ztr::capture {

struct DeviceInfo {
    std::string name;  // what the driver calls it
    // Names this node alone (two nodes of one camera differ), stable across restarts and
    // device numbering where the system names the node (by its socket): what a block keeps.
    std::string busPath;
    std::string node;  // what is opened (/dev/videoN; the bus path for the layer's own)
    // The analog standard the device is set to now; nullopt for a device without standards.
    std::optional<VideoStandard> standard;
};

// A picture format a device offers, as its dialog lists it: "YUYV", "MJPG" ... with the sizes
// (empty: any size the driver takes).
struct OfferedFormat {
    std::string code;
    bool compressed = false;
    std::vector<std::pair<int, int>> sizes;
};

inline constexpr const char kPatternBusPath[] = "loopback:pattern";
inline constexpr const char kPushBusPath[] = "loopback:push";

// One delivered frame. `data` holds FrameBytes(format) bytes and is the layer's until the sink
// returns; a sink that wants to keep the frame without copying it swaps `data` with a vector of
// its own of the same size (the layer fills that one next).
struct Frame {
    std::vector<std::uint8_t>& data;
    FrameFormat format;
    std::uint64_t sequence;  // counts the device's frames from 0 at Start, dropped ones included
    std::int64_t arrivalNs;  // CLOCK_MONOTONIC when the frame was complete
};

struct StreamEvents {
    std::function<void(Frame&)> frame;
    // The device went away while started (unplugged): called once, then no frame follows.
    std::function<void(const std::string& why)> lost;
};

// Why a device could not be opened.
enum class OpenRefusal { NoDevice, Busy, Format, Failed };
struct OpenError {
    OpenRefusal kind = OpenRefusal::Failed;
    std::string text;
};

// A device's adjustable setting (brightness, contrast, ...).
struct DeviceControl {
    std::uint32_t id = 0;
    std::string name;
    enum class Kind { Integer, Boolean, Menu } kind = Kind::Integer;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t step = 1;
    std::int32_t defaultValue = 0;
    std::int32_t value = 0;
    std::vector<std::pair<std::int32_t, std::string>> menu;  // menu controls: index, label
};

class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    // The format the frames have (the request's, or the device's own for a deviceFormat request).
    virtual FrameFormat Format() const = 0;
    virtual double Fps() const = 0;
    virtual bool Start(std::string* why) = 0;
    // Waits until no sink runs; no frame is delivered after it returns.
    virtual void Stop() = 0;

    // The device's settings; none for the layer's own sources.
    virtual std::vector<DeviceControl> Controls() { return {}; }
    virtual bool SetControl(std::uint32_t /*id*/, std::int32_t /*value*/) { return false; }
    // The analog standard in force; nullopt for a device without standards.
    virtual std::optional<VideoStandard> Standard() { return std::nullopt; }
    // The driver's name and version ("" when it has none).
    virtual std::string DriverVersion() { return {}; }
    // What the device offers; none for the layer's own sources, which take any size.
    virtual std::vector<OfferedFormat> Offers() { return {}; }
};

// The devices present now: V4L2 capture devices in node order, then the layer's own sources.
std::vector<DeviceInfo> ListDevices();

// Opens the device with the given bus path (or node) for the request. NULL with the reason in
// *error: no such device, busy, format or size refused.
std::unique_ptr<CaptureStream> OpenCapture(const std::string& busPath,
                                           const CaptureRequest& request, StreamEvents events,
                                           OpenError* error);

// The device's settings as bytes (a snapshot), and put back from them; false for bytes that are
// no snapshot or a value the device refuses.
std::vector<std::uint8_t> SaveControls(CaptureStream& stream);
bool RestoreControls(CaptureStream& stream, const std::vector<std::uint8_t>& snapshot);

}  // namespace ztr::capture
