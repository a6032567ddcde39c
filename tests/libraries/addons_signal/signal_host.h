// The add-ons library's number blocks on the fake host: vectors and scalars fed to their inputs
// and read back from their outputs as plain numbers.
#pragma once

#include <string>
#include <vector>

#include "generic_host.h"
#include "zontara/datatypes/math.h"

namespace signaltest {

// A matrix value: its kind, shape and entries (row after row, integers as doubles).
struct Matrix {
    bool real = true;
    int rows = 0;
    int columns = 0;
    std::vector<double> entries;
    bool valid = true;
};

class SignalHost : public gentest::GenericHost {
public:
    explicit SignalHost(REFCLSID clsid);

    // Input ID gets a new matrix object holding the value.
    void FeedMatrix(int ID, const Matrix& value);
    // Input ID gets a new scalar object, real or integer; Set then writes its value.
    void FeedScalar(int ID, bool real);
    void SetScalar(int ID, double value, bool valid = true);
    // Sets input 0 and executes once; the pass's result.
    HRESULT Step(double value, bool valid = true);

    Matrix MatrixOut(int ID = 0);
    // The scalar on output ID (an in-place output's input object).
    double ScalarOut(int ID = 0);
    bool ScalarValid(int ID = 0);
    bool ScalarReal(int ID = 0);

    // The parameter's name and flags as the block declares them now.
    std::string ParamName(int ID);
    DWORD ParamFlags(int ID);
    // The messages at `level`, then none are kept.
    std::vector<std::string> TakeTexts(ZTR_ERROR_LEVEL level);
    std::vector<std::string> TakeCalls();

private:
    IDTScalar* Scalar(IZontaraDatatype* object);
    IZontaraDatatype* OutputObject(int ID);
};

}  // namespace signaltest
