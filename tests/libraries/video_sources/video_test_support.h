// What the video block tests share: the block's output image and format, waiting for the block's
// wake event as its scheduler would, and the pattern frames the capture layer's sources deliver.
#pragma once

#include <cstdint>
#include <vector>

#include "generic_host.h"
#include "platform/capture/frame_format.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace videotest {

// The block's wake event is signalled within a few seconds.
bool WaitForWake(gentest::GenericHost& host, DWORD ms = 5000);
// Waits for the wake and runs Execute, as the block's scheduler does; false when no wake came.
bool RunOnce(gentest::GenericHost& host);

ZTR_IMAGE_INIT_DATA OutputFormat(gentest::GenericHost& host, int ID = 0);
IplImage* OutputImage(gentest::GenericHost& host, int ID = 0);

// The image's rows top-down (the picture as seen), packed without padding, of an interleaved
// image; the planes one after another of a planar one.
std::vector<std::uint8_t> PictureOf(const IplImage& image);

std::vector<std::uint8_t> Pattern(std::uint64_t n, const ztr::capture::FrameFormat& format);

// The index of the device with that name in a FrameGrabber's list (the layer's list).
int DeviceIndex(const char* name);

}  // namespace videotest
