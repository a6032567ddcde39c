// The cue files of the cue blocks: one formatted line appended per report. The lines are written
// as a text-mode stream of the platform the files come from writes them: each line feed becomes
// carriage return + line feed, so a line formatted with "\r\n" ends in CR CR LF, and the files
// read the same on both.
#pragma once

#include <string>

#include "zontara/sdk/write_failure.h"

// The name that switches a block's cue file off; any other, in any case, names a file.
inline constexpr const char* kNoCueFile = "nofile";

// Appends `line` to the file at `path`, creating it. A file that cannot be opened loses the line
// without a message; one that takes no more (a full disk) is reported once through `failure`,
// keeps the whole lines it took and is written no more in the run. False when the line is lost.
bool AppendCueLine(CZtrBlock& block, CZtrWriteFailure& failure, const char* blockName,
                   const std::string& path, const std::string& line);
