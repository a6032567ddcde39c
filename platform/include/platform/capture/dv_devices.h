// DV camcorders and decks on the IEEE-1394 (FireWire) bus, and what the DV input reads of them:
// the signal standard of the frames they send and the picture size from the decoder's display
// resolution. The bus is reached with libraw1394 and libiec61883 (an AV/C unit is a DV device;
// its frames come over an isochronous channel the connection management sets up); frames are
// decoded by FFmpeg's DV decoder. A machine without a FireWire bus lists no such device and says
// why (DvBusProblem). The layer's DV loopback camera stands in for a camcorder in tests and for
// users without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"

namespace ztr::capture {

enum class DvStandard { Pal, Ntsc };

// The decoder's display resolution as DirectShow numbers it.
enum class DvResolution : int { Full = 1000, Half = 1001, Quarter = 1002, Dc = 1003 };

// The decoded picture size of a standard at a resolution (720 × 576 PAL full ... 88 × 60 NTSC DC).
FrameFormat DvFrameFormat(DvStandard standard, DvResolution resolution);

struct DvSignal {
    bool mediaPresent = false;           // a tape (or a live camera signal) is there
    std::optional<DvStandard> standard;  // nullopt: the transport names no known standard
};

// The DV devices present now: the camcorders on the FireWire bus, then the loopback camera.
std::vector<DeviceInfo> ListDvDevices();

// Why no camcorder on a FireWire bus can be listed ("" when the bus is there): no bus, or no
// access to it.
std::string DvBusProblem();

// What the device sends: the standard of its frames, or no media when it sends none (no tape, a
// camera switched to no signal) within a moment; nullopt when the device cannot be asked.
std::optional<DvSignal> ReadDvSignal(const std::string& busPath);

// The standard of a whole DV frame (120 000 bytes of 525-line video, 144 000 of 625-line video)
// from its header; nullopt for bytes that are no whole DV frame.
std::optional<DvStandard> DvFrameStandard(const std::uint8_t* data, std::size_t bytes);

// The receive-and-decode side of a DV stream, the same for every device: whole DV frames in, as
// the IEEE-1394 receiver assembles them, Bgr24 pictures at the resolution's size of the frame's
// standard out to the events' sink, on the caller's thread.
class DvFrameReceiver {
public:
    DvFrameReceiver(DvResolution resolution, StreamEvents events);
    ~DvFrameReceiver();
    DvFrameReceiver(const DvFrameReceiver&) = delete;
    DvFrameReceiver& operator=(const DvFrameReceiver&) = delete;

    // One received frame; false when it is no whole DV frame or does not decode.
    bool Receive(const std::uint8_t* data, std::size_t bytes);
    // The standard of the last frame received; nullopt before the first.
    std::optional<DvStandard> LastStandard() const;
    // Counts from 0 at Reset: the next frame's sequence.
    void Reset();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Opens the device for Bgr24 frames at the decoded size of `resolution`. NULL with *why.
std::unique_ptr<CaptureStream> OpenDvCapture(const std::string& busPath, DvResolution resolution,
                                             StreamEvents events, OpenError* error);

namespace loopback {

struct DvCamera {
    DvStandard standard = DvStandard::Pal;
    DvResolution resolution = DvResolution::Half;  // what the camera's decoder is set to
    bool mediaPresent = true;
    bool pushed = false;  // frames come from PushFrame instead of the pattern
    // Frames come as DV frames from PushDvFrame, through the receive-and-decode code a FireWire
    // camcorder's frames go through.
    bool dvStream = false;
};

inline constexpr const char kDvBusPath[] = "loopback:dv";

// Hands a whole DV frame to the started DV-stream camera, on the caller's thread (as the bus's
// receiver does); false when none is started or the frame does not decode.
bool PushDvFrame(const std::vector<std::uint8_t>& frame);

// Sets (or, with nullopt, removes) the DV loopback camera.
void SetDvCamera(std::optional<DvCamera> camera);
std::optional<DvCamera> GetDvCamera();

}  // namespace loopback

}  // namespace ztr::capture
