// What the movie readers (AVI and multimedia files) say about themselves, and the version probe
// of the multimedia runtime their older form checked.
#pragma once

namespace ztr::extras {

inline constexpr const char* kMovieReaderDescription =
    "Reads a video stream from an AVI file.\nIt is possible to specify only an interval of the "
    "complete stream, by means of the 'Start Frame' and 'Stop Frame' parameters (that is read "
    "from the file).\nThe 'GetOrigParams' command set the 'Frame Rate' and the previous two "
    "parameters to their default value.\nIf the 'Continuous Output' checkbox is checked, then a "
    "steady image is sent as output when the block is paused. Otherwise, no output is generated "
    "in paused mode.\nThe 'Loop' mode, if enabled, causes the stream to be rewinded to the 'Start "
    "Frame' frame, when the 'Stop Frame' is reached.\nThe commands 'Play', 'Pause', and 'Stop' "
    "have the standard meaning.";

// The multimedia runtime's version, major number in the high byte. The decoder the readers use
// is part of this program (FFmpeg, linked in), so the newest version the readers ask for is
// always there.
constexpr unsigned ProbeDirectXVersion() {
    return 0x801;
}

}  // namespace ztr::extras
