// Helpers of the math datatype tests: objects of each kind made through COM, and records.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "zontara/datatypes/math.h"

namespace mathtest {

using namespace dttest;

// Objects initialised through Init with their little-endian init-data records.
Ptr<IDTScalar> MakeScalar(bool real);
Ptr<IDTMatrix> MakeMatrix(bool real, int rows, int cols);
Ptr<IDTMatrixEntry> MakeEntry(bool real);

// A record of 32-bit fields, little-endian.
Bytes Record(std::initializer_list<LONG> fields);

}  // namespace mathtest
