// The math blocks on the fake host: the library's blocks made by its class factory, matrices fed
// to their inputs and read back from their outputs as plain numbers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "generic_host.h"
#include "zontara/datatypes/math.h"

namespace mathtest {

using gentest::Bytes;
using gentest::Ptr;

// Add once per test program:
//   ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());
::testing::Environment* MakeEnvironment();

// The library, loaded for the test program's life.
void* LibraryHandle();
// The factory's answer for a component (the block is put in *block on success).
HRESULT TryCreateBlock(REFCLSID clsid, Ptr<IZontaraBlockEx>* block);

// A matrix value: its kind, shape, entries (row after row, integers as doubles) and flag.
struct Matrix {
    bool real = true;
    int rows = 0;
    int columns = 0;
    std::vector<double> entries;
    bool valid = true;
};

// Same kind, shape, flag and entries (not-a-number equal to itself).
bool operator==(const Matrix& a, const Matrix& b);
void PrintTo(const Matrix& value, std::ostream* os);
// The same value marked invalid.
Matrix Invalid(Matrix value);

Matrix Real(int rows, int columns, std::vector<double> entries);
Matrix Int(int rows, int columns, std::vector<double> entries);

Bytes MatrixInitData(bool real, int rows, int columns);
// The matrix object's value.
Matrix ValueOf(IZontaraDatatype* matrix);
// Writes a value into a matrix object of its shape.
void Store(IZontaraDatatype* matrix, const Matrix& value);
// Writes a number into a scalar object, as a double when it is real, else as an int.
void StoreScalar(IZontaraDatatype* scalar, double value, bool valid = true);

// A math block connected to the fake host.
class MathHost : public gentest::GenericHost {
public:
    explicit MathHost(REFCLSID clsid);

    // Input ID gets a new matrix object holding `value`.
    void Feed(int ID, const Matrix& value);
    // Rewrites the value of an input fed before (shape kept), as a new datum does.
    void Refeed(int ID, const Matrix& value);
    // Input ID gets a new scalar object, real or integer, holding `value`.
    void FeedScalar(int ID, bool real, double value, bool valid = true);
    Matrix Output(int ID = 0);
    double ScalarOutput(int ID = 0);
    bool ScalarValid(int ID = 0);
    // Feeds the inputs, then Init and Check; their first failure, else S_OK.
    HRESULT Lock(const std::vector<Matrix>& inputs);
    // The texts of the messages at `level`, then forgets all messages.
    std::vector<std::string> TakeTexts(ZTR_ERROR_LEVEL level);
};

}  // namespace mathtest
