// The scalar and matrix pins as block declarations name them, and the formats and values blocks
// read from them. Header-only (zontara/datatypes/pins.h says why).
#pragma once

#include <climits>
#include <type_traits>

#include "zontara/datatypes/math.h"
#include "zontara/datatypes/pins.h"

constexpr ZtrInputDecl ScalarInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTScalar, IID_IDTScalar, flags};
}
constexpr ZtrOutputDecl ScalarOutput(const char* name) {
    return {name, CLSID_DTScalar, IID_IDTScalar};
}
// The block's own copy of input 0, rewritten where it stands.
constexpr ZtrOutputDecl ScalarInPlaceOutput(const char* name) {
    return InPlaceOutput(name, IID_IDTScalar);
}

constexpr ZtrInputDecl MatrixInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTMatrix, IID_IDTMatrix, flags};
}
constexpr ZtrOutputDecl MatrixOutput(const char* name) {
    return {name, CLSID_DTMatrix, IID_IDTMatrix};
}
constexpr ZtrOutputDecl MatrixInPlaceOutput(const char* name) {
    return InPlaceOutput(name, IID_IDTMatrix);
}

// The matrix format the producer of an input gives it; false, and *format unchanged, without one.
template <class Pins>
bool ReadMatrixFormat(Pins* block, int input, ZTR_MATRIX_INIT_DATA* format) {
    return ReadInputInitData(block, input, format);
}

// Whether the producer of an input gives it real (rather than integer) scalars; false, and *real
// unchanged, when the host has no format for it.
template <class Pins>
bool ReadScalarType(Pins* block, int input, bool* real) {
    const auto* format = InputInitData<ZTR_SCALAR_INIT_DATA>(block, input);
    if (format == nullptr) {
        return false;
    }
    *real = format->bIsFloat != 0;
    return true;
}

// Declares output ID as real or integer scalars.
template <class Pins>
void DeclareScalarOutput(Pins* block, int ID, bool real) {
    ZTR_SCALAR_INIT_DATA format{real ? 1 : 0};
    block->SetOutputInitData(ID, &format);
}

// Whether a matrix or scalar holds a valid value.
template <class Datatype>
bool IsValid(Datatype* value) {
    LONG valid = FALSE;
    value->GetValidFlag(&valid);
    return valid != 0;
}

// A scalar's cell read as an int or as a double (no conversion: the scalar's type says which).
inline int IntOf(IDTScalar* scalar) {
    int value = 0;
    scalar->GetIntValue(&value);
    return value;
}
inline double DoubleOf(IDTScalar* scalar) {
    double value = 0.0;
    scalar->GetDoubleValue(&value);
    return value;
}

// The entry array of a matrix in the entry type T (int or double); NULL without one.
template <class T>
T* MatrixEntries(IDTMatrix* matrix) {
    T* entries = nullptr;
    if (matrix == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, double>) {
        matrix->GetDoubleMatrix(&entries);
    } else {
        matrix->GetIntMatrix(&entries);
    }
    return entries;
}

// rows x columns of a format; a format without entries, or with more than an int counts (which no
// matrix object can hold), has none.
inline int EntryCount(const ZTR_MATRIX_INIT_DATA& format) {
    if (format.nRow <= 0 || format.nCol <= 0) {
        return 0;
    }
    const long long count = static_cast<long long>(format.nRow) * format.nCol;
    return count > INT_MAX ? 0 : static_cast<int>(count);
}
