// The command that the MIDI file reader puts at the head of every pass through its file and that
// starts a new sequence in BufferToMessage. It lives only inside the program: on a device the same
// status byte is a System Reset, so no output port ever sends it.
#pragma once

#include "platform/types.h"

namespace ztr::midi {

inline constexpr BYTE kSequenceMarker = 0xFF;

}  // namespace ztr::midi
