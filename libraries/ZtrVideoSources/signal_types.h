// The frame grabber's "Signal Type" items: the analog standards as DirectShow numbered them, and
// the V4L2 standard each one is applied as.
#pragma once

#include <cstdint>

#include "platform/capture/frame_format.h"

namespace ztr::video {

inline constexpr int kSignalTypes = 20;

struct SignalType {
    const char* label;
    std::uint32_t directShow;  // 0 for "Digital Sensor" (any value not in the table)
    ztr::capture::VideoStandard v4l2;
};

const SignalType& SignalTypeAt(int index);
// The item of a V4L2 standard set: the first whose standard it includes; 0 when none.
int SignalTypeOfStandard(ztr::capture::VideoStandard standard);
// The item of a DirectShow value; 0 ("Digital Sensor") for any other value.
int SignalTypeOfDirectShow(std::uint32_t value);

}  // namespace ztr::video
