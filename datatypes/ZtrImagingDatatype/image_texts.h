// The info texts of the image datatype.
#pragma once

inline constexpr const char kImageUnconstructedText[] = "Uninitialized";
// After Done: with a full stop, unlike a new object's.
inline constexpr const char kImageDoneText[] = "Uninitialized.";
