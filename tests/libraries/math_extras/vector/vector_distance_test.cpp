// VectorDistance: the Minkowski distance of a positive "Degree", the largest difference for zero
// or below, as a real scalar whatever the items; the shapes Check refuses; and random vectors of
// every item type, length and degree against numpy.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "math_clsids.h"
#include "math_host.h"
#include "numpy_oracle.h"

namespace {

using mathtest::Int;
using mathtest::Invalid;
using mathtest::MathHost;
using mathtest::Matrix;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The distance the block sends for two vectors and a degree; NaN when it sends none.
double Distance(const Matrix& first, const Matrix& second, int degree) {
    MathHost host(CLSID_MathVectorDistance);
    host.Connect();
    EXPECT_EQ(host.SetInt(0, degree), S_OK);
    EXPECT_EQ(host.Lock({first, second}), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.ScalarValid());
    return host.ScalarOutput();
}

TEST(VectorDistance, MeasuresByDegree) {
    const Matrix origin = Real(1, 2, {0, 0});
    const Matrix point = Real(1, 2, {3, 4});
    const struct {
        Matrix first;
        Matrix second;
        int degree;
        double expected;
    } cases[] = {
        {origin, point, 2, 5.0},
        {origin, point, 1, 7.0},
        {origin, point, 0, 4.0},
        {origin, point, -1, 4.0},
        {point, point, 2, 0.0},
        {point, point, 0, 0.0},
        {Int(1, 3, {1, 2, 3}), Int(1, 3, {1, 2, 5}), 2, 2.0},
        {Int(3, 1, {1, 2, 3}), Real(3, 1, {1, 2.5, 3}), 1, 0.5},
        {Real(1, 1, {2.5}), Int(1, 1, {-1}), 3, 3.5},
        {Real(1, 1, {2.5}), Int(1, 1, {-1}), -4, 3.5},
        // Integer items are exact in double: the ends of the int range are 2^32 - 1 apart.
        {Int(1, 1, {INT_MIN}), Int(1, 1, {INT_MAX}), 1, 4294967295.0},
        {Int(1, 2, {INT_MIN, 0}), Int(1, 2, {INT_MAX, 0}), 0, 4294967295.0},
        {Real(1, 2, {kNaN, 1}), Real(1, 2, {0, 3}), 0, 2.0},
        {Real(1, 2, {1, 1}), Real(1, 2, {kNaN, 4}), -1, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << ::testing::PrintToString(c.first) << " to "
                     << ::testing::PrintToString(c.second) << " degree " << c.degree);
        // pow and its root round: a third power and its cube root come back within an ulp.
        EXPECT_DOUBLE_EQ(Distance(c.first, c.second, c.degree), c.expected);
    }
    EXPECT_TRUE(std::isnan(Distance(Real(1, 2, {kNaN, 1}), Real(1, 2, {0, 3}), 2)));
}

TEST(VectorDistance, AnInvalidInputMarksTheDistanceInvalidAndKeepsIt) {
    MathHost host(CLSID_MathVectorDistance);
    host.Connect();
    const Matrix first = Int(1, 2, {0, 0});
    ASSERT_EQ(host.Lock({first, Int(1, 2, {3, 4})}), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    host.Refeed(0, Invalid(first));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.ScalarValid());
    EXPECT_EQ(host.ScalarOutput(), 5.0);
}

TEST(VectorDistance, CheckRefusesMatricesAndVectorsOfAnotherShape) {
    const char* const different =
        "CVectorDistance::Check -- The input vectors have different dimensions.\n";
    const struct {
        Matrix first;
        Matrix second;
        const char* error;
    } cases[] = {
        {Int(1, 3, {1, 2, 3}), Int(3, 1, {1, 2, 3}), different},
        {Int(3, 1, {1, 2, 3}), Int(1, 3, {1, 2, 3}), different},
        {Int(1, 3, {1, 2, 3}), Int(1, 2, {1, 2}), different},
        {Real(2, 1, {1, 2}), Real(3, 1, {1, 2, 3}), different},
        {Int(1, 2, {1, 2}), Int(2, 2, {1, 2, 3, 4}), different},
        {Int(2, 2, {1, 2, 3, 4}), Int(2, 2, {1, 2, 3, 4}),
         "CVectorDistance::Check -- The inputs must be vectors, not matrices.\n"},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathVectorDistance);
        host.Connect();
        EXPECT_EQ(host.Lock({c.first, c.second}), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
    MathHost alone(CLSID_MathVectorDistance);
    alone.Connect();
    alone.Feed(0, Int(1, 1, {1}));
    EXPECT_EQ(alone.Init(), S_OK);
    EXPECT_EQ(alone.Check(), E_FAIL);
    EXPECT_EQ(alone.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CVectorDistance::Check -- An error occurred while getting the init data.\n"});
}

TEST(VectorDistance, DeclaresARunTimeDegree) {
    MathHost host(CLSID_MathVectorDistance);
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_EQ(info->dwExecutionFlags, 4u);
    ASSERT_EQ(info->iNumParams, 1);
    EXPECT_STREQ(info->pParam[0].pchName, "Degree");
    EXPECT_EQ(info->pParam[0].dwFlags,
              static_cast<DWORD>(ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG));
    EXPECT_EQ(host.GetInt(0), 2);
    EXPECT_EQ(host.SetInt(1, 2), E_FAIL);
    ASSERT_EQ(info->iNumInputs, 2);
    EXPECT_EQ(info->pInput[0].dwFlags, static_cast<DWORD>(ZTRIF_REQUIRED_EXECUTION));
}

// ---- Against numpy -----------------------------------------------------------------------------

struct OracleCase {
    int degree;
    Matrix first;
    Matrix second;
};

Matrix RandomVector(std::mt19937& random, bool real, int length) {
    Matrix m{real, 1, length, {}, true};
    std::uniform_int_distribution<int> ints(INT_MIN, INT_MAX);
    std::uniform_real_distribution<double> reals(-1e3, 1e3);
    for (int i = 0; i < length; ++i)
        m.entries.push_back(real ? reals(random) : ints(random));
    return m;
}

TEST(VectorDistance, AgreesWithNumpy) {
    std::mt19937 random(47);
    std::vector<OracleCase> cases;
    std::ostringstream lines;
    for (int degree : {-2, 0, 1, 2, 3, 7}) {
        for (int kinds = 0; kinds < 4; ++kinds) {
            for (int length : {1, 5, 300}) {
                OracleCase c{degree, RandomVector(random, (kinds & 1) != 0, length),
                             RandomVector(random, (kinds & 2) != 0, length)};
                lines << degree << ' ' << length;
                for (const Matrix* m : {&c.first, &c.second}) {
                    for (double x : m->entries)
                        lines << ' ' << mathtest::Hex(x);
                }
                lines << '\n';
                cases.push_back(c);
            }
        }
    }
    const auto expected = mathtest::AskNumpy(ZTR_VECTOR_DISTANCE_ORACLE, lines.str());
    if (expected.empty())
        GTEST_FAIL() << "the oracle did not answer (python3 with numpy is not installed; the test "
                        "command installs it)";
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const OracleCase& c = cases[k];
        SCOPED_TRACE(::testing::Message() << "case " << k << " degree " << c.degree);
        ASSERT_EQ(expected[k].size(), 1u);
        const double want = expected[k][0];
        const double got = Distance(c.first, c.second, c.degree);
        // numpy sums in its own order; the largest difference is exact.
        if (c.degree > 0)
            EXPECT_NEAR(got, want, 1e-12 * want);
        else
            EXPECT_EQ(got, want);
    }
}

}  // namespace
