// The cue files of the cue blocks: one formatted line appended per report. The lines are written
// as a text-mode stream of the platform the files come from writes them: each line feed becomes
// carriage return + line feed, so a line formatted with "\r\n" ends in CR CR LF, and the files
// read the same on both.
#pragma once

#include <string>

// The name that switches a block's cue file off; any other, in any case, names a file.
inline constexpr const char* kNoCueFile = "nofile";

// Appends `line` to the file at `path`, creating it; false when it cannot be opened or written
// (the blocks lose the line without a message).
bool AppendCueLine(const std::string& path, const std::string& line);
