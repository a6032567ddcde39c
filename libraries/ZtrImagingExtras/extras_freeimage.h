// The picture-file library (FreeImage) as the library starts, stops and credits it. Kept apart
// from every other header: the picture-file library's header declares Windows types of its own
// that clash with the platform layer's.
#pragma once

#include <mutex>
#include <string>

namespace ztr::extras {

// Held around every call into the picture-file library, from any thread: it is not safe for two
// threads at once (finding a format from a file name, among others, goes through the C library's
// one strtok state).
std::mutex& PictureLibraryLock();

// Starts it with its external plug-ins as well as its built-in formats.
void StartPictureLibrary();
void StopPictureLibrary();
// Its copyright message directly followed by " Ver. " and its version.
std::string PictureLibraryNotice();

}  // namespace ztr::extras
