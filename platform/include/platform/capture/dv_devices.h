// DV camcorders and decks on the IEEE-1394 bus, and what the DV input reads of them: the signal
// standard from the transport and the picture size from the decoder's display resolution.
//
// This build reaches DV through the layer's DV loopback camera only (loopback.h): FFmpeg's
// IEEE-1394 input devices need libavdevice built with them, which the build machine's FFmpeg
// lacks, so no real DV device is ever listed here.
#pragma once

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

// The DV devices present now.
std::vector<DeviceInfo> ListDvDevices();

// What the device's transport reports; nullopt when the device cannot be asked.
std::optional<DvSignal> ReadDvSignal(const std::string& busPath);

// Opens the device for Bgr24 frames at the decoded size of `resolution`. NULL with *why.
std::unique_ptr<CaptureStream> OpenDvCapture(const std::string& busPath, DvResolution resolution,
                                             StreamEvents events, OpenError* error);

namespace loopback {

struct DvCamera {
    DvStandard standard = DvStandard::Pal;
    DvResolution resolution = DvResolution::Half;  // what the camera's decoder is set to
    bool mediaPresent = true;
    bool pushed = false;  // frames come from PushFrame instead of the pattern
};

inline constexpr const char kDvBusPath[] = "loopback:dv";

// Sets (or, with nullopt, removes) the DV loopback camera.
void SetDvCamera(std::optional<DvCamera> camera);
std::optional<DvCamera> GetDvCamera();

}  // namespace loopback

}  // namespace ztr::capture
