// The composers: two, three or four scalars into a column (or, with "Row Vector", a row), integer
// items copied exactly and converted when any input is real; an invalid input leaves the items;
// the woken members register their wake event and call-backs, their _Sync twins neither.
#include <gtest/gtest.h>

#include <climits>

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

struct Composer {
    const char* name;
    CLSID clsid;
    int items;
    bool woken;
};

const Composer kComposers[] = {
    {"VectorComposer2", CLSID_MathVectorComposer2, 2, true},
    {"VectorConcatenator2_Sync", CLSID_MathVectorConcatenator2Sync, 2, false},
    {"VectorConcatenator3", CLSID_MathVectorConcatenator3, 3, true},
    {"VectorConcatenator3_Sync", CLSID_MathVectorConcatenator3Sync, 3, false},
    {"VectorConcatenator4", CLSID_MathVectorConcatenator4, 4, true},
    {"VectorConcatenator4_Sync", CLSID_MathVectorConcatenator4Sync, 4, false},
};

const double kIntegers[] = {INT_MIN, -3, 7, INT_MAX};

// The composer with its inputs fed (input `realInput` real and holding 0.25, -1 for none) and
// locked.
void Feed(MathHost& host, const Composer& c, int realInput, int rowVector) {
    host.Connect();
    EXPECT_EQ(host.SetInt(0, rowVector), S_OK);
    for (int k = 0; k < c.items; ++k)
        host.FeedScalar(k, k == realInput, k == realInput ? 0.25 : kIntegers[k]);
    ASSERT_EQ(host.Init(), S_OK);
}

TEST(VectorComposition, PutsInputKAtItemKOfAColumnOrARow) {
    for (const Composer& c : kComposers) {
        for (int rowVector : {0, 1}) {
            for (int realInput : {-1, 0, c.items - 1}) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << " row " << rowVector << " real " << realInput);
                MathHost host(c.clsid);
                Feed(host, c, realInput, rowVector);
                ASSERT_EQ(host.Execute(), S_OK);
                std::vector<double> items(kIntegers, kIntegers + c.items);
                if (realInput >= 0)
                    items[realInput] = 0.25;
                const int rows = rowVector ? 1 : c.items;
                const int columns = rowVector ? c.items : 1;
                const Matrix expected =
                    realInput >= 0 ? Real(rows, columns, items) : Int(rows, columns, items);
                EXPECT_EQ(host.Output(), expected);
            }
        }
    }
}

TEST(VectorComposition, AnInvalidInputKeepsTheItemsOfTheLastValidPass) {
    for (const Composer& c : kComposers) {
        SCOPED_TRACE(c.name);
        MathHost host(c.clsid);
        Feed(host, c, -1, 0);
        ASSERT_EQ(host.Execute(), S_OK);
        const Matrix before = host.Output();
        for (int k = 0; k < c.items; ++k)
            mathtest::StoreScalar(host.scheduler.Input(k), 99, k != c.items - 1);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Invalid(before));
        mathtest::StoreScalar(host.scheduler.Input(c.items - 1), 99);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output().entries, std::vector<double>(c.items, 99));
    }
}

TEST(VectorComposition, DeclaresItsPinsParameterAndWayOfRunning) {
    for (const Composer& c : kComposers) {
        SCOPED_TRACE(c.name);
        MathHost host(c.clsid);
        ZTR_BLOCK_INFO* info = host.Info();
        EXPECT_EQ(info->dwExecutionFlags, c.woken ? 1u : 4u);
        EXPECT_EQ(info->dwSchedulerFlags, c.woken ? 1u : 2u);
        ASSERT_EQ(info->iNumInputs, c.items);
        for (int k = 0; k < c.items; ++k) {
            EXPECT_EQ(info->pInput[k].pchName, "In" + std::to_string(k + 1));
            EXPECT_EQ(info->pInput[k].clsidDataType, CLSID_DTScalar);
        }
        ASSERT_EQ(info->iNumOutputs, 1);
        EXPECT_STREQ(info->pOutput[0].pchName, "Out");
        ASSERT_EQ(info->iNumParams, 1);
        EXPECT_STREQ(info->pParam[0].pchName, "Row Vector");
        EXPECT_EQ(info->pParam[0].type, ZTRP_BOOLEAN_PARAM);
        EXPECT_EQ(host.GetInt(0), 0);
        EXPECT_EQ(host.SetInt(1, 1), E_FAIL);
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(host.block()->GetParam(1, &value), E_FAIL);
    }
}

TEST(VectorComposition, OnlyTheWokenMembersTakeAWakeEventAndInputCallBacks) {
    for (const Composer& c : kComposers) {
        SCOPED_TRACE(c.name);
        MathHost host(c.clsid);
        Feed(host, c, -1, 0);
        EXPECT_EQ(host.scheduler.CountOf("SetWakeEvent"), c.woken ? 1 : 0);
        EXPECT_EQ(host.scheduler.CountOf("SetInputCallback"), c.woken ? c.items : 0);
        EXPECT_EQ(host.Done(), S_OK);
    }
}

TEST(VectorComposition, AnInputWithoutInitDataFailsInitSilently) {
    for (const Composer& c : kComposers) {
        SCOPED_TRACE(c.name);
        MathHost host(c.clsid);
        host.Connect();
        for (int k = 0; k + 1 < c.items; ++k)
            host.FeedScalar(k, false, 1);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
}

}  // namespace
