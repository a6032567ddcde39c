// The decomposers send item k of a vector of their own length, either orientation, on output k,
// in the vector's item type; VectorSplitter cuts a vector of any length at "Split Point". Both
// refuse inputs of other shapes at Init and mark every output invalid for an invalid vector.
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

const CLSID kDecomposers[] = {CLSID_MathVectorDecomposer2, CLSID_MathVectorDecomposer3,
                              CLSID_MathVectorDecomposer4};

// The real-ness of a scalar output, from its init data.
bool IsRealScalar(MathHost& host, int ID) {
    const mathtest::Bytes init = host.scheduler.OutputInitData(ID);
    return !init.empty() && init[0] != 0;
}

TEST(VectorDecomposer, SendsItemKOnOutputKForRowsAndColumns) {
    for (int n = 2; n <= 4; ++n) {
        for (bool real : {false, true}) {
            for (bool row : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << n << (real ? " real" : " int") << (row ? " row" : " column"));
                std::vector<double> items;
                for (int k = 0; k < n; ++k)
                    items.push_back(real ? 0.5 - k : 10 * k - 7);
                const Matrix input{real, row ? 1 : n, row ? n : 1, items, true};
                MathHost host(kDecomposers[n - 2]);
                host.Connect();
                ASSERT_EQ(host.Lock({input}), S_OK);
                ASSERT_EQ(host.Execute(), S_OK);
                for (int k = 0; k < n; ++k) {
                    EXPECT_EQ(host.ScalarOutput(k), items[k]) << k;
                    EXPECT_TRUE(host.ScalarValid(k));
                    EXPECT_EQ(IsRealScalar(host, k), real);
                }
                host.Refeed(0, Invalid(input));
                ASSERT_EQ(host.Execute(), S_OK);
                for (int k = 0; k < n; ++k) {
                    EXPECT_FALSE(host.ScalarValid(k));
                    EXPECT_EQ(host.ScalarOutput(k), items[k]);
                }
            }
        }
    }
}

TEST(VectorDecomposer, RefusesVectorsOfAnotherLengthAndMatrices) {
    const struct {
        int n;
        Matrix input;
        const char* error;
    } cases[] = {
        {2, Int(1, 3, {1, 2, 3}),
         "CVectorDecomposer2::Init -- The input should be a 1x2 or 2x1 "
         "vector \n"},
        {3, Real(2, 1, {1, 2}),
         "CVectorDecomposer3::Init -- The input should be a 1x3 or 3x1 "
         "vector \n"},
        {4, Int(2, 2, {1, 2, 3, 4}),
         "CVectorDecomposer4::Init -- The input should be a 1x4 or "
         "4x1 vector \n"},
    };
    for (const auto& c : cases) {
        MathHost host(kDecomposers[c.n - 2]);
        host.Connect();
        EXPECT_EQ(host.Lock({c.input}), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
}

TEST(VectorSplitter, CutsAtTheSplitPoint) {
    const struct {
        int split;  // -1: the default
        Matrix input;
        Matrix first;
        Matrix second;
    } cases[] = {
        {-1, Int(1, 5, {1, 2, 3, 4, 5}), Int(1, 1, {1}), Int(1, 4, {2, 3, 4, 5})},
        {2, Real(4, 1, {.5, 1.5, 2.5, 3.5}), Real(2, 1, {.5, 1.5}), Real(2, 1, {2.5, 3.5})},
        {0, Int(1, 3, {7, 8, 9}), Int(1, 0, {}), Int(1, 3, {7, 8, 9})},
        {3, Real(3, 1, {7, 8, 9}), Real(3, 1, {7, 8, 9}), Real(0, 1, {})},
        {1, Int(1, 1, {4}), Int(1, 1, {4}), Int(1, 0, {})},
        {0, Real(1, 1, {4}), Real(1, 0, {}), Real(1, 1, {4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        MathHost host(CLSID_MathVectorSplitter);
        host.Connect();
        if (c.split >= 0)
            host.SetInt(0, c.split);
        ASSERT_EQ(host.Lock({c.input}), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(0), c.first);
        EXPECT_EQ(host.Output(1), c.second);
        host.Refeed(0, Invalid(c.input));
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(0), Invalid(c.first));
        EXPECT_EQ(host.Output(1), Invalid(c.second));
    }
}

TEST(VectorSplitter, RefusesMatricesAndSplitPointsOutsideTheVector) {
    const char* const notAVector =
        "CVectorSplit::Init -- The input should be a 1xn or nx1 vector \n";
    const char* const outside =
        "CVectorSplit::Init -- The split point should be between 0 and the length of the input "
        "vector \n";
    const struct {
        int split;
        Matrix input;
        const char* error;
    } cases[] = {
        {1, Int(2, 3, {1, 2, 3, 4, 5, 6}), notAVector},
        {4, Real(1, 3, {1, 2, 3}), outside},
        {2, Int(1, 1, {1}), outside},
        {-1, Int(3, 1, {1, 2, 3}), outside},
    };
    for (const auto& c : cases) {
        MathHost host(CLSID_MathVectorSplitter);
        host.Connect();
        EXPECT_EQ(host.SetInt(0, c.split), S_OK);
        EXPECT_EQ(host.GetInt(0), c.split);
        EXPECT_EQ(host.Lock({c.input}), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
}

TEST(VectorSplitter, DeclaresItsSplitPoint) {
    MathHost host(CLSID_MathVectorSplitter);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 1);
    EXPECT_STREQ(info->pParam[0].pchName, "Split Point");
    EXPECT_EQ(info->pParam[0].type, ZTRP_INTEGER_PARAM);
    EXPECT_EQ(info->pParam[0].dwFlags, static_cast<DWORD>(ZTRP_HASMIN_FLAG | ZTRP_DESIGNTIME_FLAG));
    EXPECT_EQ(info->pParam[0].dMin, 0.0);
    EXPECT_EQ(host.GetInt(0), 1);
    EXPECT_EQ(host.SetInt(1, 0), E_FAIL);
}

}  // namespace
