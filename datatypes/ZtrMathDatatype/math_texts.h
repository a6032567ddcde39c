// The info texts of the math datatypes.
#pragma once

#include <new>
#include <string>
#include <string_view>

namespace ztr::math {

inline constexpr const char kUninitializedText[] = "Uninitialized";
inline constexpr const char kRealScalarText[] = "Real Scalar";
inline constexpr const char kIntegerScalarText[] = "Integer Scalar";
// The matrix's: its column count, then its row count, then the element type.
inline constexpr const char kMatrixSizeFormat[] = "(%i,%i) ";
inline constexpr const char kRealMatrixText[] = "Real Matrix";
inline constexpr const char kIntegerMatrixText[] = "Integer Matrix";
inline constexpr const char kRealEntryText[] = "Real MatrixEntry";
inline constexpr const char kIntegerEntryText[] = "Integer MatrixEntry";

// Replaces a text; false (text unchanged) when out of memory.
inline bool AssignText(std::string& target, const std::string_view text) {
    try {
        target.assign(text);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace ztr::math
