// The layer's own streams: the paced test pattern and the pushed frames. Private to the layer.
#pragma once

#include <memory>
#include <string>

#include "platform/capture/capture_device.h"

namespace ztr::capture::detail {

// The pattern (pushed == false) or the push source, claiming `busPath`, delivering `format`.
std::unique_ptr<CaptureStream> OpenLoopback(const std::string& busPath, bool pushed,
                                            const FrameFormat& format, double fps,
                                            StreamEvents events, OpenError* error);

}  // namespace ztr::capture::detail
