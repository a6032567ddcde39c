// The frame period the earlier frame grabber asks its device for: trunc(1 000 000 / fps)
// microseconds (0 for a rate that is not positive).
#pragma once

#include "platform/types.h"

namespace ztr::video {

inline DWORD FramePeriodUs(double fps) {
    return fps > 0.0 ? static_cast<DWORD>(1000000.0 / fps) : 0;
}

}  // namespace ztr::video
