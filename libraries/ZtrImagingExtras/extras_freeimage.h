// The picture-file library (FreeImage) as the library starts, stops and credits it. Kept apart
// from every other header: the picture-file library's header declares Windows types of its own
// that clash with the platform layer's.
#pragma once

#include <string>

namespace ztr::extras {

// Starts it with its external plug-ins as well as its built-in formats.
void StartPictureLibrary();
void StopPictureLibrary();
// Its copyright message directly followed by " Ver. " and its version.
std::string PictureLibraryNotice();

}  // namespace ztr::extras
