// Sound files made at test time by sox and ffmpeg, and what ffprobe says of them.
#pragma once

#include <string>

namespace soundtest {

// Runs a shell command quietly; true when it exits with 0.
bool Run(const std::string& command);
// Whether sox, ffmpeg and ffprobe are installed (the media tests skip without them).
bool HaveMediaTools();
// The audio samples ffprobe decodes from the file's first audio stream (at its own rate), and
// that rate.
long ProbeSamples(const std::string& path);
long ProbeRate(const std::string& path);
// The container's duration in milliseconds.
double ProbeDurationMs(const std::string& path);

}  // namespace soundtest
