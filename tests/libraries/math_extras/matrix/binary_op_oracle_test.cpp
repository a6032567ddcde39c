// BinaryOp against numpy: every operation over integer, real and mixed matrices of random
// entries (with zero divisors, the ends of the int range and sums that wrap) compared with what
// numpy computes for the same rules. The product of real matrices is compared within rounding:
// numpy sums in its own order.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <sstream>

#include "math_clsids.h"
#include "math_host.h"
#include "numpy_oracle.h"

namespace {

using mathtest::MathHost;
using mathtest::Matrix;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

constexpr int kMolt = 2;

struct Case {
    int operation;
    Matrix a;
    Matrix b;
};

Matrix Random(std::mt19937& random, bool real, int rows, int columns) {
    Matrix m{real, rows, columns, {}, true};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> small(-9, 9);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_real_distribution<double> reals(-1e3, 1e3);
    for (int i = 0; i < rows * columns; ++i) {
        const int kind = pick(random);
        double x = kind < 2   ? 0.0
                   : kind < 5 ? small(random)
                   : kind < 7 ? any(random)
                              : reals(random);
        if (!real)
            x = static_cast<double>(static_cast<int>(std::trunc(x)));
        m.entries.push_back(x);
    }
    return m;
}

std::vector<Case> Cases() {
    std::mt19937 random(23);
    std::vector<Case> cases;
    for (int operation = 0; operation < 7; ++operation) {
        for (int kinds = 0; kinds < 4; ++kinds) {
            const bool realA = (kinds & 1) != 0;
            const bool realB = (kinds & 2) != 0;
            for (int repeat = 0; repeat < 3; ++repeat) {
                const int rows = 3 + repeat;
                const int columns = 4;
                Matrix a = Random(random, realA, rows, columns);
                Matrix b = operation == kMolt ? Random(random, realB, columns, 2)
                                              : Random(random, realB, rows, columns);
                cases.push_back({operation, a, b});
            }
        }
    }
    return cases;
}

// numpy's expected entries per case, or nothing when numpy cannot be run.
std::vector<std::vector<double>> AskNumpy(const std::vector<Case>& cases) {
    std::ostringstream lines;
    for (const Case& c : cases) {
        lines << c.operation << ' ' << (c.a.real ? 'r' : 'i') << ' ' << (c.b.real ? 'r' : 'i')
              << ' ' << c.a.rows << ' ' << c.a.columns << ' ' << c.b.rows << ' ' << c.b.columns;
        for (double x : c.a.entries)
            lines << ' ' << mathtest::Hex(x);
        for (double x : c.b.entries)
            lines << ' ' << mathtest::Hex(x);
        lines << '\n';
    }
    return mathtest::AskNumpy(ZTR_ORACLE_SCRIPT, lines.str());
}

TEST(BinaryOpOracle, AgreesWithNumpy) {
    const std::vector<Case> cases = Cases();
    const std::vector<std::vector<double>> expected = AskNumpy(cases);
    if (expected.empty())
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not installed; the test "
                        "command installs it)";
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(::testing::Message()
                     << "case " << k << " operation " << c.operation
                     << (c.a.real ? " real" : " int") << " by " << (c.b.real ? "real" : "int"));
        MathHost host(CLSID_MathMatrixBinaryOp);
        host.Connect();
        host.SetInt(0, c.operation);
        ASSERT_EQ(host.Lock({c.a, c.b}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Matrix out = host.Output();
        ASSERT_EQ(out.entries.size(), expected[k].size());
        for (std::size_t i = 0; i < out.entries.size(); ++i) {
            const double want = expected[k][i];
            if (c.operation == kMolt && c.a.real)
                EXPECT_NEAR(out.entries[i], want, 1e-9 * (1 + std::fabs(want))) << i;
            else
                EXPECT_EQ(out.entries[i], want) << i;
        }
    }
}

}  // namespace
