// The matrix and vector text files, read with the C library's formatted input in the C locale.
//
// Matrix file: the rows ("%d"), exactly one separator character ("%c": x, a comma, a blank or a
// line break), the columns ("%d"), then rows x columns numbers ("%lf") row after row; anything
// after them is ignored. Vector file: the length n ("%d"), then any number of values ("%f",
// single precision), every n of them one vector.
//
// No allocation follows a count read from a file: a matrix's entries are kept as they are read,
// so a header that promises more than the file holds fails at the first missing number.
#pragma once

#include <cstdio>
#include <vector>

namespace ztr::math {

struct MatrixHeader {
    int rows = 0;
    int columns = 0;
};

// The header from the file's start; a dimension that cannot be read stays 0.
MatrixHeader ReadMatrixHeader(std::FILE* file);

// Whether a header can be held: no negative dimension, and rows x columns entries that an int
// counts.
bool IsHoldableHeader(const MatrixHeader& header);

// The rows x columns numbers after the header into *values (replaced); false at the first one
// that cannot be read (the end of the file, or not a number).
bool ReadMatrixValues(std::FILE* file, const MatrixHeader& header, std::vector<double>* values);

// The vector length from the file's start; false when it cannot be read.
bool ReadVectorLength(std::FILE* file, int* length);
// The bytes from the file's position to its end (0 when that cannot be told). Each value of a
// vector file takes at least two (white space, then a digit), so a length beyond half of them
// cannot be what the file holds.
long long BytesLeft(std::FILE* file);

enum class VectorValue { kValue, kNotANumber, kEnd };
// The next value of a vector file, rounded to the nearest float as the files were always read.
VectorValue ReadVectorValue(std::FILE* file, double* value);

}  // namespace ztr::math
