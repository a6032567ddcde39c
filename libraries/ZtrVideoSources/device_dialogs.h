// The frame grabber's property dialogs, on the GUI thread: the device's settings (its V4L2
// controls, changed live) and the capture format (width and height, picked from the sizes the
// device offers or typed).
#pragma once

#include "platform/capture/capture_device.h"

namespace ztr::video {

// The dialog of the stream's controls, captioned `caption`; every change goes to the device at
// once. True when the user closed it with OK; Cancel puts the settings back as they were.
bool ShowDeviceSettingsDialog(ztr::capture::CaptureStream& stream, const char* caption);

// The capture format's width and height, with a list of what the device offers (each size with
// its codes; compressed ones are decoded); true (and the new values) when closed with OK.
bool ShowCaptureFormatDialog(const std::vector<ztr::capture::OfferedFormat>& offers, int* width,
                             int* height);

}  // namespace ztr::video
