// ScalarToMatrix: scalars fill a matrix in row or column order; the working matrix goes out after
// every scalar, the whole matrix when it is full; invalid scalars are skipped.
#include <gtest/gtest.h>

#include <cmath>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::Int;
using mathtest::MathHost;
using mathtest::Matrix;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kMode = 0, kNumRows = 1, kNumColumns = 2 };

// Feeds the scalars (NAN: an invalid one) to a 2 x 2 block in the given order.
class ScalarToMatrix {
public:
    ScalarToMatrix(int mode, bool real) : m_real(real) {
        host.Connect();
        host.SetInt(kMode, mode);
        host.SetInt(kNumRows, 2);
        host.SetInt(kNumColumns, 2);
        m_input = host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(real));
        EXPECT_EQ(host.Init(), S_OK);
    }

    void Send(double value) {
        mathtest::Ptr<IDTScalar> scalar = dttest::Query<IDTScalar>(m_input, IID_IDTScalar);
        if (std::isnan(value)) {
            scalar->SetValidFlag(FALSE);
        } else if (m_real) {
            scalar->SetDoubleValue(value);
        } else {
            scalar->SetIntValue(static_cast<int>(value));
        }
        EXPECT_EQ(host.Execute(), S_OK);
    }

    MathHost host{CLSID_MathScalarToMatrix};

private:
    bool m_real;
    IZontaraDatatype* m_input = nullptr;
};

TEST(ScalarToMatrix, FillsInRowOrderAndOutputsTheFullMatrix) {
    ScalarToMatrix block(0, false);
    block.Send(1);
    EXPECT_EQ(block.host.Output(1), Int(2, 2, {1, 0, 0, 0}));
    EXPECT_EQ(block.host.scheduler.Published(0).size(), 0u);
    block.Send(NAN);
    for (double x : {2, 3, 4})
        block.Send(x);
    EXPECT_EQ(block.host.Output(0), Int(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(block.host.scheduler.Published(0).size(), 1u);
    EXPECT_EQ(block.host.scheduler.Published(1).size(), 4u);
    // The next matrix overwrites the previous one entry by entry.
    block.Send(9);
    EXPECT_EQ(block.host.Output(1), Int(2, 2, {9, 2, 3, 4}));
}

TEST(ScalarToMatrix, FillsInColumnOrder) {
    ScalarToMatrix block(1, true);
    for (double x : {0.5, 1.5, 2.5, 3.5})
        block.Send(x);
    EXPECT_EQ(block.host.Output(0), Real(2, 2, {0.5, 2.5, 1.5, 3.5}));
}

TEST(ScalarToMatrix, RefusesASizeNoMatrixCanHold) {
    MathHost host(CLSID_MathScalarToMatrix);
    host.Connect();
    host.SetInt(kNumRows, -3);
    host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true));
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Math.Matrix.ScalarToMatrix::Init -- Failed to initialize "
                                       "a Matrix for internal storage\n"});
}

}  // namespace
