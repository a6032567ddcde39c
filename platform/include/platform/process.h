// Starting programs from a process that runs many threads: the program is found as a shell finds
// it, started without a shell and left to run on its own.
#pragma once

#include <string>
#include <vector>

namespace ztr {

// The file a program name stands for: the name itself when it names a folder ("./x", "/bin/x"),
// otherwise the first executable regular file of that name in the folders of PATH
// ("/usr/bin:/bin" when PATH is unset; an empty entry is the current folder). The name itself when
// no folder holds it, so that starting it fails as for any missing program.
std::string FindProgramInPath(const std::string& program);

// Starts args[0] (found with FindProgramInPath) with the arguments args[1..], without a shell and
// without waiting for it. The program is handed to the system, which reaps it when it ends: this
// process never holds an ended child of it. False when args is empty or no process could be made;
// a program that cannot be run ends at once with status 127.
bool StartDetachedProgram(const std::vector<std::string>& args);

// Ignores SIGXFSZ and SIGPIPE in this process, so that a write past the file-size limit
// (RLIMIT_FSIZE) fails with EFBIG, and one to a pipe or socket whose reader went away with EPIPE,
// instead of killing it. The programs StartDetachedProgram starts afterwards get the actions the
// two signals had before, as if this process had left them alone.
void IgnoreWriteSignals();

}  // namespace ztr
