// DV streams made with ffmpeg for the tests: a moving test picture encoded as DV of either
// standard, cut into its whole frames, with ffmpeg's own Bgr24 pictures of the same source at
// full size (and averaged down to a decoder resolution) to check the decoded frames against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/capture/dv_devices.h"

namespace dvtest {

struct DvClip {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> dvFrames;  // 144 000 or 120 000 bytes each
    std::vector<std::vector<std::uint8_t>> pictures;  // Bgr24 at width x height, top-down
};

// Empty when ffmpeg is missing or fails.
DvClip MakeClip(const std::filesystem::path& folder, ztr::capture::DvStandard standard, int frames);

// A Bgr24 picture averaged over factor x factor blocks.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& bgr, int width, int height,
                                 int factor);

}  // namespace dvtest
