// ConcatenateVectors and ConcatenateVectors_Sync: In2's items after In1's in a vector of their
// orientation (In1 decides it, a 1 x 1 In1 being a row), real when either input is; the shapes
// that do not fit are refused at Init with the class's own message.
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

struct Appender {
    CLSID clsid;
    const char* className;
    bool woken;
};

const Appender kAppenders[] = {{CLSID_MathConcatenateVectors, "CVectorAppend", true},
                               {CLSID_MathConcatenateVectorsSync, "CVectorAppendSync", false}};

TEST(VectorAppend, PutsTheSecondVectorAfterTheFirst) {
    const struct {
        Matrix first;
        Matrix second;
        Matrix expected;
    } cases[] = {
        {Int(1, 2, {1, 2}), Int(1, 3, {3, 4, 5}), Int(1, 5, {1, 2, 3, 4, 5})},
        {Real(2, 1, {1, 2}), Real(3, 1, {3, 4, 5}), Real(5, 1, {1, 2, 3, 4, 5})},
        {Int(1, 1, {9}), Int(1, 3, {3, 4, 5}), Int(1, 4, {9, 3, 4, 5})},
        {Int(3, 1, {3, 4, 5}), Int(1, 1, {9}), Int(4, 1, {3, 4, 5, 9})},
        {Int(1, 2, {INT_MIN, INT_MAX}), Real(1, 1, {0.5}), Real(1, 3, {INT_MIN, INT_MAX, 0.5})},
        {Real(2, 1, {0.5, 1.5}), Int(1, 1, {INT_MAX}), Real(3, 1, {0.5, 1.5, INT_MAX})},
        {Int(1, 0, {}), Int(1, 2, {1, 2}), Int(1, 2, {1, 2})},
    };
    for (const Appender& a : kAppenders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << a.className << " " << ::testing::PrintToString(c.expected));
            MathHost host(a.clsid);
            host.Connect();
            ASSERT_EQ(host.Lock({c.first, c.second}), S_OK);
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.Output(), c.expected);
            // Either input invalid: the output is marked so and keeps its items.
            host.Refeed(1, Invalid(c.second));
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(host.Output(), Invalid(c.expected));
        }
    }
}

TEST(VectorAppend, RefusesVectorsOfDifferentOrientationAndMatrices) {
    const struct {
        Matrix first;
        Matrix second;
    } cases[] = {
        {Int(1, 1, {1}), Int(3, 1, {1, 2, 3})},
        {Int(1, 3, {1, 2, 3}), Int(2, 1, {1, 2})},
        {Int(2, 2, {1, 2, 3, 4}), Int(2, 1, {1, 2})},
        {Int(2, 1, {1, 2}), Int(2, 2, {1, 2, 3, 4})},
    };
    for (const Appender& a : kAppenders) {
        for (const auto& c : cases) {
            MathHost host(a.clsid);
            host.Connect();
            EXPECT_EQ(host.Lock({c.first, c.second}), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{
                          std::string(a.className) +
                          "::Init -- The input vectors must be both row vectors or column "
                          "vectors \n"});
        }
    }
}

TEST(VectorAppend, TakesAWakeEventOnlyWhenItRunsOnItsOwn) {
    for (const Appender& a : kAppenders) {
        MathHost host(a.clsid);
        host.Connect();
        EXPECT_EQ(host.Info()->dwExecutionFlags, a.woken ? 1u : 4u);
        EXPECT_EQ(host.Info()->dwSchedulerFlags, a.woken ? 1u : 2u);
        EXPECT_EQ(host.Info()->iNumParams, 0);
        ASSERT_EQ(host.Lock({Int(1, 1, {1}), Int(1, 1, {2})}), S_OK);
        EXPECT_EQ(host.scheduler.CountOf("SetWakeEvent"), a.woken ? 1 : 0);
        EXPECT_EQ(host.scheduler.CountOf("SetInputCallback"), a.woken ? 2 : 0);
        EXPECT_EQ(host.Done(), S_OK);
    }
}

}  // namespace
