// The library's check of the image layer when it loads: the blocks rely on the image operations of
// version 2.5 or later. A library that fails the check says so in a message box and makes no block.
#pragma once

#include <string>

#include "media/ipl.h"

namespace ztr::imaging {

// The oldest version of the image operations the blocks work with.
inline constexpr int kRequiredIplMajor = 2;
inline constexpr int kRequiredIplMinor = 5;

// Whether the blocks work with the image operations of that version.
bool IplVersionSupported(const IPLLibVersion& version);
// "IPL version 2.5 is required to load this dll!"
std::string IplVersionRefusal();

// Runs the check once, when the library loads: on failure shows the refusal and marks the library
// as not loaded. Returns whether it passed.
bool CheckIplVersionAtLoad(const IPLLibVersion& version);
// False once the check failed: the creators then make nothing.
bool LibraryLoaded();

}  // namespace ztr::imaging
