// The scalar cue inputs of the emotion mapping and the state model: each input's number type
// from its producer's init data, and its value read as those blocks read it.
#pragma once

#include <array>

#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"

// The floating-point flag of each of the first N inputs (the first byte of its init data).
// False, after "CEmotional_MDS::Init -- An error occurred while getting the init data.\n" at
// error level, at the first input without init data.
template <std::size_t N>
bool ReadCueTypes(CZtrBlock* block, std::array<bool, N>* isFloat, const char* message) {
    for (std::size_t i = 0; i < N; ++i) {
        void* initData = block->GetInputInitData(static_cast<int>(i));
        if (initData == nullptr) {
            block->PrintError("%s", message);
            return false;
        }
        (*isFloat)[i] = *static_cast<const unsigned char*>(initData) != 0;
    }
    return true;
}

// 0.0 when the scalar is not valid; else its double value, or its integer value widened.
inline double CueValue(IDTScalar* scalar, bool isFloat) {
    if (scalar == nullptr || !IsValid(scalar)) {
        return 0.0;
    }
    return isFloat ? DoubleOf(scalar) : static_cast<double>(IntOf(scalar));
}
