// Converts a device's frames (any code the V4L2 back-end accepts) into a layer format, with
// libswscale. Private to the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/capture/frame_format.h"

struct SwsContext;

namespace ztr::capture::detail {

class FrameConverter {
public:
    // Frames of `fourcc` at width × height with rows of `bytesPerLine` into `to` at the same size.
    // Valid() is false when libswscale cannot do it.
    FrameConverter(std::uint32_t fourcc, int width, int height, std::uint32_t bytesPerLine,
                   PixelFormat to);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    bool Valid() const { return m_context != nullptr || LumaOnly(); }
    // `out` holds FrameBytes of the target format.
    void Convert(const std::uint8_t* in, std::uint8_t* out) const;

private:
    bool LumaOnly() const;

    ::SwsContext* m_context = nullptr;
    std::uint32_t m_fourcc;
    int m_width;
    int m_height;
    std::uint32_t m_bytesPerLine;
    PixelFormat m_to;
};

}  // namespace ztr::capture::detail
