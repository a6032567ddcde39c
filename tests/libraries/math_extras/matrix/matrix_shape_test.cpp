// Transpose, Concatenate, ExtractWithIndex and GetDescription: output sizes fixed at Init, entries
// moved in the input's type, the refusals of Init and the index that no longer fits at run time.
#include <gtest/gtest.h>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::Int;
using mathtest::Invalid;
using mathtest::MathHost;
using mathtest::Matrix;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

TEST(Transpose, SwapsRowsAndColumnsAndPassesValidity) {
    const struct {
        Matrix input;
        Matrix expected;
    } cases[] = {
        {Int(1, 5, {1, 2, 3, 4, 5}), Int(5, 1, {1, 2, 3, 4, 5})},
        {Real(2, 3, {1, 2, 3, 4, 5, 6}), Real(3, 2, {1, 4, 2, 5, 3, 6})},
        {Invalid(Real(1, 2, {1, 2})), Invalid(Real(2, 1, {0, 0}))},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathMatrixTranspose);
        host.Connect();
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
    }
}

TEST(Concatenate, JoinsByColumnOrByRowWhateverTheValidity) {
    const struct {
        int mode;
        Matrix first;
        Matrix second;
        Matrix expected;
    } cases[] = {
        {1, Int(2, 3, {1, 2, 3, 4, 5, 6}), Invalid(Int(2, 1, {7, 8})),
         Int(2, 4, {1, 2, 3, 7, 4, 5, 6, 8})},
        {0, Real(1, 2, {1, 2}), Real(2, 2, {3, 4, 5, 6}), Real(3, 2, {1, 2, 3, 4, 5, 6})},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathMatrixConcatenate);
        host.Connect();
        host.SetInt(0, c.mode);
        ASSERT_EQ(host.Lock({c.first, c.second}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
    }
}

TEST(Concatenate, RefusesPartsThatDoNotFit) {
    const struct {
        int mode;
        Matrix first;
        Matrix second;
        const char* error;
    } cases[] = {
        {0, Int(2, 3, {1, 2, 3, 4, 5, 6}), Int(2, 1, {7, 8}),
         "Invalid input dimension, number of columns are different\n"},
        {1, Int(2, 1, {1, 2}), Int(1, 1, {3}),
         "Invalid input dimension, number of rows are different\n"},
        {1, Int(1, 1, {1}), Real(1, 1, {2}), "The input matrix must be of the same type\n"},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathMatrixConcatenate);
        host.Connect();
        host.SetInt(0, c.mode);
        EXPECT_EQ(host.Lock({c.first, c.second}), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
}

const Matrix kThreeByFour = Real(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

TEST(ExtractWithIndex, CopiesTheRowOrColumnOfTheIndex) {
    const struct {
        int mode;
        int index;
        Matrix expected;
    } cases[] = {
        {0, 2, Real(1, 4, {9, 10, 11, 12})},
        {1, 3, Real(3, 1, {4, 8, 12})},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathExtractWithIndex);
        host.Connect();
        host.SetInt(1, c.mode);
        host.SetInt(0, c.index);
        ASSERT_EQ(host.Lock({kThreeByFour}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
    }
}

TEST(ExtractWithIndex, RefusesAnIndexOutOfRangeAtInit) {
    const struct {
        int mode;
        int index;
        const char* error;
    } cases[] = {
        {0, 3, "CExtractWithIndex::Init -- The current index is out of range.\n"},
        {1, 4, "CExtractWithIndex::Init -- The current index is out of range.\n\n"},
        {2, 0, "CExtractWithIndex::Init -- The combo parameter is out of range.\n"},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathExtractWithIndex);
        host.Connect();
        host.SetInt(1, c.mode);
        host.SetInt(0, c.index);
        EXPECT_EQ(host.Lock({kThreeByFour}), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
}

// Raised beyond the input while running, the index is refused at each pass: the row extracted
// before goes on again and the parameter is set back to the index in use.
TEST(ExtractWithIndex, PutsBackTheLastGoodIndexAtRunTime) {
    MathHost host(CLSID_MathExtractWithIndex);
    host.Connect();
    host.SetInt(0, 2);
    ASSERT_EQ(host.Lock({kThreeByFour}), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    host.manager.ClearCalls();
    for (int pass = 0; pass < 2; ++pass) {
        host.SetInt(0, 7);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Real(1, 4, {9, 10, 11, 12}));
        EXPECT_EQ(host.TakeTexts(ZTRM_WARNING_LEVEL),
                  std::vector<std::string>{
                      "CExtractWithIndex::Execute -- The current index is out of range.\n"});
        EXPECT_EQ(host.GetInt(0), 2);
    }
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyParamChange 0", "NotifyParamChange 0"}));
    host.Refeed(0, Invalid(kThreeByFour));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.Output().valid);
}

TEST(GetDescription, OutputsRowsColumnsOrTheFloatFlag) {
    const struct {
        int information;
        Matrix input;
        double expected;
    } cases[] = {
        {0, Int(3, 4, std::vector<double>(12, 0)), 3},
        {1, Int(3, 4, std::vector<double>(12, 0)), 4},
        {2, Int(1, 1, {0}), 0},
        {2, Real(1, 1, {0}), 1},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathMatrixDescription);
        host.Connect();
        host.SetInt(0, c.information);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.ScalarOutput(), c.expected);
        EXPECT_TRUE(host.ScalarValid());
    }
}

}  // namespace
