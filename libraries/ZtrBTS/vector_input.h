// The routing vector on input 0: its shape, read at Init, and its elements.
#pragma once

#include <algorithm>

#include "zontara/datatypes/math.h"
#include "zontara/datatypes/math_pins.h"

struct RoutingVector {
    bool isFloat = false;
    int rows = 0;
    int cols = 0;

    int Length() const { return std::max(rows, cols); }

    // Element i of the vector, a real one truncated toward zero.
    int Element(IDTMatrix* matrix, int i) const {
        const int row = std::min(i, rows - 1);
        const int col = std::min(i, cols - 1);
        if (isFloat) {
            double value = 0.0;
            matrix->GetDoubleValue(row, col, &value);
            return static_cast<int>(value);
        }
        int value = 0;
        matrix->GetIntValue(row, col, &value);
        return value;
    }
};

enum class VectorShape { Vector, Missing, NotAVector };

// The shape of input 0's matrix, from its init data.
template <class Pins>
VectorShape ReadRoutingVector(Pins* block, RoutingVector* vector) {
    const auto* data = InputInitData<ZTR_MATRIX_INIT_DATA>(block, 0);
    if (data == nullptr) {
        return VectorShape::Missing;
    }
    if (data->nRow != 1 && data->nCol != 1) {
        return VectorShape::NotAVector;
    }
    vector->isFloat = data->bIsFloat != 0;
    vector->rows = data->nRow;
    vector->cols = data->nCol;
    return VectorShape::Vector;
}
