// The picture formats the capture layer delivers, and the analog video standards a request may
// name. Frames are top-down (the first row is the top of the picture) with rows packed without
// padding; planar formats hold the Y plane, then U, then V.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ztr::capture {

enum class PixelFormat {
    Bgr24,   // packed blue, green, red
    Gray8,   // one luma byte a pixel
    Yuv420,  // planar, chroma halved both ways (12 bits a pixel)
    Yuv410,  // planar, chroma quartered both ways (9 bits a pixel)
};

// "RGB24", "Y8", "YUV12", "YUV9".
const char* PixelFormatName(PixelFormat format);
// How many pixels one chroma sample covers in each direction: 1 for the packed formats.
int ChromaFactor(PixelFormat format);

struct FrameFormat {
    PixelFormat pixels = PixelFormat::Bgr24;
    int width = 0;
    int height = 0;

    bool operator==(const FrameFormat&) const = default;
};

// The bytes of one frame; 0 for a size the format cannot hold (not positive, or not a multiple of
// its chroma factor).
std::size_t FrameBytes(const FrameFormat& format);

// An analog television standard as a bit of the V4L2 standard set; 0 asks for none (a digital
// sensor).
using VideoStandard = std::uint64_t;

// What a client asks of a device. A device that cannot deliver the size or the format refuses
// the request; the rate and the standard are applied where the device has them.
struct CaptureRequest {
    FrameFormat format;
    double fps = 25.0;
    VideoStandard standard = 0;
    // Deliver the device's own current format instead of `format` (the format must still be one
    // of PixelFormat's).
    bool deviceFormat = false;
};

}  // namespace ztr::capture
