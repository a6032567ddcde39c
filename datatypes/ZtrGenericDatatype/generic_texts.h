// The info texts of the generic datatypes.
#pragma once

inline constexpr const char kUninitializedText[] = "Uninitialized";
inline constexpr const char kInitializedText[] = "Initialized";
// The list's, with its item count.
inline constexpr const char kListInitializedFormat[] = "Initialized: %u items";
