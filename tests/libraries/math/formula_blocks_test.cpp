// The formula blocks: the result's kind follows the inputs, invalid inputs, syntax errors reported
// at Check and at every execution, and two blocks evaluating at once on two scheduler threads.
#include <gtest/gtest.h>

#include <thread>

#include "formula_blocks.h"
#include "scalar_host.h"

namespace {

using mathtest::BlockUnderTest;
using mathtest::Published;

TEST(BinaryGenericFunction, TheResultIsAnIntegerOnlyWhenBothInputsAre) {
    struct Case {
        const char* formula;
        double x;
        bool xReal;
        double y;
        bool yReal;
        bool realResult;
        double expected;
    };
    const Case cases[] = {
        {nullptr, 2, false, 3, false, false, 5}, {nullptr, 2, false, 3.5, true, true, 5.5},
        {"x/y", 7, false, 2, false, false, 3},   {"x/y", -7, false, 2, false, false, -3},
        {"x/y", 7, true, 2, false, true, 3.5},   {"x^y", 2, false, 3, false, false, 8},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CBinaryGenericFunction);
        if (c.formula != nullptr) {
            ASSERT_EQ(host.SetText(0, c.formula), S_OK);
        }
        if (c.xReal)
            host.scheduler.SetReal(0, c.x);
        else
            host.scheduler.SetInt(0, static_cast<int>(c.x));
        if (c.yReal)
            host.scheduler.SetReal(1, c.y);
        else
            host.scheduler.SetInt(1, static_cast<int>(c.y));
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        const std::string what = c.formula != nullptr ? c.formula : "default";
        EXPECT_TRUE(p.valid) << what;
        EXPECT_EQ(p.isReal, c.realResult) << what;
        if (c.realResult)
            EXPECT_DOUBLE_EQ(p.real, c.expected) << what;
        else
            EXPECT_EQ(p.integer, static_cast<int>(c.expected)) << what;
        EXPECT_TRUE(host.manager.Messages().empty()) << what;
    }
}

TEST(BinaryGenericFunction, AnInvalidFirstInputGivesAnInvalidOutputAndOneMessage) {
    BlockUnderTest host(new CBinaryGenericFunction);
    host.scheduler.SetInt(0, 1, false);
    host.scheduler.SetInt(1, 1);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              std::vector<std::string>{"Invalid Input Data\n"});
    EXPECT_EQ(host.scheduler.CountOf("LockInput"), 1);
}

// A formula that does not parse could only ever output 0: Check reports the parser's message
// once, as a warning, and refuses the run.
TEST(GenericFunction, AFormulaThatDoesNotParseRefusesCheckWithTheParsersMessage) {
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += '(';
    deep += 'x';
    for (int i = 0; i < 40; ++i)
        deep += ')';
    struct Case {
        bool binary;
        std::string formula;
        std::string warning;
    };
    const Case cases[] = {
        {true, "x+", "Unexpected eof in line 1 and column 3\n"},
        {false, "2x", "Unexpected 'x' in line 1 and column 2\n"},
        {false, deep, "Parser stack overflow"},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(c.binary ? static_cast<IZontaraBlock*>(new CBinaryGenericFunction)
                                     : static_cast<IZontaraBlock*>(new CUnaryGenericFunction));
        ASSERT_EQ(host.SetText(0, c.formula.c_str()), S_OK);
        host.scheduler.SetInt(0, 4);
        host.scheduler.SetInt(1, 5);
        EXPECT_EQ(host.Ready(), E_FAIL) << c.formula;
        const std::vector<std::string> warnings = host.manager.Texts(ZTRM_WARNING_LEVEL);
        ASSERT_EQ(warnings.size(), 1U) << c.formula;
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0U) << warnings[0];

        ZTR_PARAM_VALUE back{};
        ASSERT_EQ(host.block->GetParam(0, &back), S_OK);
        EXPECT_EQ(back.castType, ZTRP_STRING_CAST);
        EXPECT_EQ(back.value.pch, c.formula);
    }
}

// A formula changed to a broken one while the patch runs: every execution warns and gives a
// valid 0.
TEST(GenericFunction, ABrokenFormulaSetWhileRunningWarnsAtEveryExecutionAndGivesAValidZero) {
    BlockUnderTest host(new CBinaryGenericFunction);
    host.scheduler.SetInt(0, 4);
    host.scheduler.SetInt(1, 5);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.SetText(0, "x+"), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const std::string warning = "Unexpected eof in line 1 and column 3\n";
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL), (std::vector<std::string>{warning, warning}));
    const Published p = host.scheduler.Last();
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(p.integer, 0);
}

TEST(UnaryGenericFunction, OnlyXHasAValueAndTheOutputTakesTheInputsKind) {
    struct Case {
        const char* formula;
        double x;
        bool real;
        double expected;
    };
    const Case cases[] = {
        {nullptr, 9, false, 9},
        {"x*y", 9, false, 0},
        {"sqrt x", 2, true, 1.4142135623730951},
        {"x/2", 5, false, 2},
        {"x/0", 5, false, 2147483647},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CUnaryGenericFunction);
        if (c.formula != nullptr) {
            ASSERT_EQ(host.SetText(0, c.formula), S_OK);
        }
        if (c.real)
            host.scheduler.SetReal(0, c.x);
        else
            host.scheduler.SetInt(0, static_cast<int>(c.x));
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const Published p = host.scheduler.Last();
        EXPECT_EQ(p.isReal, c.real);
        if (c.real)
            EXPECT_DOUBLE_EQ(p.real, c.expected);
        else
            EXPECT_EQ(p.integer, static_cast<int>(c.expected));
    }

    BlockUnderTest host(new CUnaryGenericFunction);
    host.scheduler.SetReal(0, 1.0, false);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              std::vector<std::string>{"Invalid Input Data\n"});
}

// Two blocks of one kind on two scheduler threads, each with its own formula and inputs, while a
// third thread keeps replacing one block's formula.
TEST(GenericFunction, TwoBlocksEvaluateAtOnceOnTwoSchedulers) {
    BlockUnderTest first(new CBinaryGenericFunction);
    BlockUnderTest second(new CBinaryGenericFunction);
    ASSERT_EQ(first.SetText(0, "x*y"), S_OK);
    ASSERT_EQ(second.SetText(0, "x-y"), S_OK);
    first.scheduler.SetInt(0, 6);
    first.scheduler.SetInt(1, 7);
    second.scheduler.SetInt(0, 6);
    second.scheduler.SetInt(1, 7);
    ASSERT_EQ(first.Ready(), S_OK);
    ASSERT_EQ(second.Ready(), S_OK);
    constexpr int kSteps = 2000;
    std::thread a([&] {
        for (int i = 0; i < kSteps; ++i)
            first.Execute();
    });
    std::thread b([&] {
        for (int i = 0; i < kSteps; ++i)
            second.Execute();
    });
    std::thread editor([&] {
        for (int i = 0; i < kSteps; ++i)
            second.SetText(0, i % 2 == 0 ? "x-y" : "(x-y)");
    });
    a.join();
    b.join();
    editor.join();
    for (const Published& p : first.scheduler.Publications())
        ASSERT_EQ(p.integer, 42);
    for (const Published& p : second.scheduler.Publications())
        ASSERT_EQ(p.integer, -1);
    EXPECT_EQ(first.scheduler.Publications().size(), static_cast<std::size_t>(kSteps));
    EXPECT_TRUE(first.manager.Messages().empty());
    EXPECT_TRUE(second.manager.Messages().empty());
}

}  // namespace
