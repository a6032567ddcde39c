// CrossCorrelation against numpy.correlate over lag ranges on both sides of zero, with real and
// integer vectors as rows and columns; its refusals at Init and Check. DotProduct's shapes, its
// integer and real results and an invalid input.
#include <gtest/gtest.h>

#include <cmath>

#include "addons_ids.h"
#include "oracle.h"
#include "signal_host.h"

namespace {

using signaltest::Matrix;
using signaltest::SignalHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kLowLag, kHighLag, kRowVector };

Matrix Vector(bool real, bool row, std::vector<double> values) {
    const int n = static_cast<int>(values.size());
    return {real, row ? 1 : n, row ? n : 1, std::move(values), true};
}

struct CorrelationCase {
    const char* what;
    int low, high;
    bool realA, rowA, realB, rowB;
    bool rowOut;
};

TEST(CrossCorrelation, AgreesWithNumpyCorrelate) {
    const CorrelationCase cases[] = {
        {"lags 0 .. 10, two real columns", 0, 10, true, false, true, false, false},
        {"lags -6 .. 3 into a row", -6, 3, true, true, true, false, true},
        {"integer vectors", -2, 12, false, false, false, true, false},
        {"lags beyond both vectors", -20, -15, true, false, false, false, false},
        {"one lag", 4, 4, false, true, true, true, true},
    };
    const std::vector<double> a = spltest::TestSignal(9, 3);
    const std::vector<double> b = spltest::TestSignal(13, 8);
    const auto scaled = [](std::vector<double> v, bool real) {
        for (double& x : v) {
            x = real ? x : std::trunc(x * 50);
        }
        return v;
    };
    std::vector<spltest::Request> requests;
    std::vector<Matrix> outputs;
    for (const CorrelationCase& c : cases) {
        SCOPED_TRACE(c.what);
        SignalHost block(CLSID_AddOnsCrossCorrelation);
        ASSERT_EQ(block.SetInt(kLowLag, c.low), S_OK);
        ASSERT_EQ(block.SetInt(kHighLag, c.high), S_OK);
        ASSERT_EQ(block.SetInt(kRowVector, c.rowOut ? 1 : 0), S_OK);
        const Matrix first = Vector(c.realA, c.rowA, scaled(a, c.realA));
        const Matrix second = Vector(c.realB, c.rowB, scaled(b, c.realB));
        block.FeedMatrix(0, first);
        block.FeedMatrix(1, second);
        ASSERT_EQ(block.Init(), S_OK);
        ASSERT_EQ(block.Check(), S_OK);
        ASSERT_EQ(block.Execute(), S_OK);
        const Matrix out = block.MatrixOut();
        const int count = c.high - c.low + 1;
        EXPECT_TRUE(out.real && out.valid);
        EXPECT_EQ(out.rows, c.rowOut ? 1 : count);
        EXPECT_EQ(out.columns, c.rowOut ? count : 1);
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
        outputs.push_back(out);
        requests.push_back({"correlate",
                            {static_cast<double>(c.low), static_cast<double>(c.high)},
                            {first.entries, second.entries}});
    }
    const auto answers = spltest::AskOracle(requests);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        ASSERT_EQ(outputs[k].entries.size(), answers[k].size());
        for (std::size_t i = 0; i < answers[k].size(); ++i) {
            EXPECT_NEAR(outputs[k].entries[i], answers[k][i], 1e-9) << "lag index " << i;
        }
    }
}

TEST(CrossCorrelation, RefusesReversedLagsAndMatrices) {
    {
        SignalHost block(CLSID_AddOnsCrossCorrelation);
        block.SetInt(kLowLag, 3);
        block.SetInt(kHighLag, 2);
        EXPECT_EQ(block.Init(), E_FAIL);
        EXPECT_EQ(block.TakeTexts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "CCrossCorrelation::Init -- It must be High Lag >= Low Lag.\n"});
    }
    {
        SignalHost block(CLSID_AddOnsCrossCorrelation);
        block.FeedMatrix(0, Vector(true, false, {1, 2, 3}));
        block.FeedMatrix(1, {true, 2, 2, {1, 2, 3, 4}, true});
        ASSERT_EQ(block.Init(), S_OK);
        EXPECT_EQ(block.Check(), E_FAIL);
        EXPECT_EQ(block.TakeTexts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "CCrossCorrelation::Init -- The inputs must be 1 x n or n x 1 vectors.\n"});
    }
    {
        SignalHost block(CLSID_AddOnsCrossCorrelation);
        ASSERT_EQ(block.Init(), S_OK);
        EXPECT_EQ(block.Check(), E_FAIL);
        EXPECT_EQ(block.TakeTexts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"CCrossCorrelation::Init -- An error occurred while "
                                           "getting the init data.\n"});
    }
}

TEST(CrossCorrelation, InvalidInputGivesAnInvalidOutput) {
    SignalHost block(CLSID_AddOnsCrossCorrelation);
    block.FeedMatrix(0, Vector(true, false, {1, 2, 3}));
    Matrix invalid = Vector(true, true, {1, 2});
    invalid.valid = false;
    block.FeedMatrix(1, invalid);
    ASSERT_EQ(block.Init(), S_OK);
    ASSERT_EQ(block.Check(), S_OK);
    ASSERT_EQ(block.Execute(), S_OK);
    EXPECT_FALSE(block.MatrixOut().valid);
}

struct DotCase {
    const char* what;
    Matrix a, b;
    HRESULT init;
    const char* message;  // at Init, or NULL
    double product;
    bool real;
};

// GCC 12 at -O3 takes the vectors of this test's table of cases for ones that may be destroyed
// uninitialised (a false -Wmaybe-uninitialized): every case is constructed before use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(DotProduct, ShapesKindsAndRefusals) {
    const DotCase cases[] = {
        {"a row and a column", Vector(true, true, {1, 2, 3, 4, 5.5}),
         Vector(true, false, {2, 0, -1, 1, 2}), S_OK, nullptr, 14.0, true},
        {"two integer rows", Vector(false, true, {3, -4, 7}), Vector(false, true, {2, 5, -1}), S_OK,
         nullptr, -21.0, false},
        {"an integer and a real column", Vector(false, false, {3, 1}),
         Vector(true, false, {0.25, -0.5}), S_OK, nullptr, 0.25, true},
        {"1 x 1 counts as a column", Vector(true, false, {4}), Vector(true, true, {-2.5}), S_OK,
         nullptr, -10.0, true},
        {"lengths 5 and 4", Vector(true, true, {1, 2, 3, 4, 5}), Vector(true, true, {1, 2, 3, 4}),
         E_FAIL, "CDotProduct::Init -- The two input vectors must have the same dimensions.\n", 0,
         true},
        {"a matrix",
         {true, 2, 2, {1, 2, 3, 4}, true},
         Vector(true, true, {1, 2, 3, 4}),
         E_FAIL,
         "CDotProduct::Init -- You must provide nx1 or 1xn vectors as input, not matrices.\n",
         0,
         true},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.what);
        SignalHost block(CLSID_AddOnsDotProduct);
        block.FeedMatrix(0, c.a);
        block.FeedMatrix(1, c.b);
        ASSERT_EQ(block.Init(), c.init);
        if (c.message != nullptr) {
            EXPECT_EQ(block.TakeTexts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
            continue;
        }
        ASSERT_EQ(block.Execute(), S_OK);
        EXPECT_TRUE(block.ScalarValid());
        EXPECT_EQ(block.ScalarReal(), c.real);
        EXPECT_DOUBLE_EQ(block.ScalarOut(), c.product);
        EXPECT_EQ(block.scheduler.OpenLocks(), 0);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(DotProduct, InvalidInputGivesAnInvalidOutput) {
    SignalHost block(CLSID_AddOnsDotProduct);
    block.FeedMatrix(0, Vector(true, true, {1, 2}));
    Matrix invalid = Vector(true, true, {3, 4});
    invalid.valid = false;
    block.FeedMatrix(1, invalid);
    ASSERT_EQ(block.Init(), S_OK);
    ASSERT_EQ(block.Execute(), S_OK);
    EXPECT_FALSE(block.ScalarValid());
}

}  // namespace
