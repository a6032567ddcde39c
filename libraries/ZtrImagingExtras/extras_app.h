// The library's application object: what happens when the library is loaded and unloaded. The
// blocks rely on the image operations of version 2.5 or later and may use the picture-file library
// from any thread, so loading checks the one and starts the other; a library whose check fails
// says so in a message box and makes no block.
#pragma once

#include <string>

#include "media/ipl.h"

namespace ztr::extras {

inline constexpr int kRequiredIplMajor = 2;
inline constexpr int kRequiredIplMinor = 5;

// Whether the blocks work with the image operations of that version.
bool IplVersionSupported(const IPLLibVersion& version);
// "IPL version 2.5 is required to load this dll!"
std::string IplVersionRefusal();

class CImagingExtrasApp {
public:
    // Checks the version (a message box when too old), starts the picture-file library and the
    // SDK; returns whether the library may serve blocks (also answered by LibraryLoaded()).
    bool InitInstance(const IPLLibVersion& version);
    // Stops the picture-file library and the SDK; 0.
    int ExitInstance();
};

// False once InitInstance refused the library: the creators then make nothing.
bool LibraryLoaded();

}  // namespace ztr::extras
