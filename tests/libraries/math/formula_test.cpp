// The formula language: values, precedence, diagnostics with their positions, the stack limit, and
// two evaluations running at once on two threads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "zontara/math/formula.h"

namespace {

using ztr::math::EvaluateFormula;
using ztr::math::FormulaExit;
using ztr::math::FormulaLetters;

FormulaLetters XY(double x, double y) {
    FormulaLetters letters;
    letters.Set('x', x);
    letters.Set('y', y);
    return letters;
}

struct ValueCase {
    const char* formula;
    double expected;
};

TEST(Formula, ComputesTheLanguagesValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ValueCase cases[] = {
        {"x+y", 5},
        {"1-2-3", -4},
        {"8/2/2", 2},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"2^3^2", 64},
        {"-2^2", 4},
        {"-x^2", 4},
        {"2*-3", -6},
        {"x--y", 5},
        {"x^-1", 0.5},
        {"2^-1^2", 0.25},
        {"sqrt 4*4", 8},
        {"sqrt(4)*4", 8},
        {"sqrt sqrt 16", 2},
        {"sqrt 16+9", 13},
        {"sin x^2", std::sin(2.0) * std::sin(2.0)},
        {"cosx", std::cos(2.0)},
        {"cosh x", std::cosh(2.0)},
        {"tgh x", std::tanh(2.0)},
        {"tg x", std::tan(2.0)},
        {"cotg x", std::cos(2.0) / std::sin(2.0)},
        {"atg 1", std::atan(1.0)},
        {"exp 1", std::exp(1.0)},
        {"Log10", 1},
        {"Log 100", 2},
        {"ln 1", 0},
        {"sgn -3", -1},
        {"sgn 0", nan},
        {"sqrt -4", nan},
        {"x/0", std::numeric_limits<double>::infinity()},
        {"a", 0},
        {"X", 0},
        {"e", 0},
        {"1.5", 1.5},
        {".5", 0.5},
        {"3.", 3},
        {"0010", 10},
        {"12.25", 12.25},
        {" x + y ", 5},
        {"x\t+ y", 5},
        {"x/*c*/+y", 5},
        {"/*\n*/x", 2},
    };
    for (const ValueCase& c : cases) {
        const auto result = EvaluateFormula(c.formula, XY(2, 3));
        EXPECT_EQ(result.exit, FormulaExit::Accepted) << c.formula << ": " << result.diagnostic;
        EXPECT_EQ(result.diagnostic, "") << c.formula;
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result.value)) << c.formula << " gave " << result.value;
        else
            EXPECT_DOUBLE_EQ(result.value, c.expected) << c.formula;
    }
}

struct DiagnosticCase {
    const char* formula;
    const char* report;
};

TEST(Formula, ReportsOneWarningAtTheOffendingTokenAndYieldsZero) {
    const DiagnosticCase cases[] = {
        {"x+", "Unexpected eof in line 1 and column 3\n"},
        {"1+", "Unexpected eof in line 1 and column 3\n"},
        {"", "Unexpected eof in line 1 and column 1\n"},
        {"   ", "Unexpected eof in line 1 and column 4\n"},
        {")", "Unexpected ')' in line 1 and column 1\n"},
        {"x y", "Unexpected 'y' in line 1 and column 3\n"},
        {"1 2", "Unexpected digit in line 1 and column 3\n"},
        {".", "Missing digit in line 1 and column 2\n"},
        {"+1", "Unexpected '+' in line 1 and column 1\n"},
        {"x=1", "Unexpected '=' in line 1 and column 2\n"},
        {"log 10", "Unexpected 'o' in line 1 and column 2\n"},
        {"1e3", "Unexpected 'e' in line 1 and column 2\n"},
        {"2x", "Unexpected 'x' in line 1 and column 2\n"},
        {"\t)", "Unexpected ')' in line 1 and column 9\n"},
        {"x\n+", "Unexpected input in line 1 and column 2\n"},
        {"\\x", "Unexpected input in line 1 and column 1\n"},
        {"\xe9", "Unexpected input in line 1 and column 1\n"},
        {"/*\n*/)", "Unexpected ')' in line 2 and column 3\n"},
        {"x/*open", "Unexpected eof in line 1 and column 8\n"},
        {"(x", "Unexpected eof in line 1 and column 3\n"},
    };
    for (const DiagnosticCase& c : cases) {
        const auto result = EvaluateFormula(c.formula, XY(2, 3));
        EXPECT_EQ(result.exit, FormulaExit::SyntaxError) << c.formula;
        EXPECT_EQ(result.diagnostic, c.report) << c.formula;
        EXPECT_EQ(result.value, 0.0) << c.formula;
    }
}

TEST(Formula, DeepNestingOverflowsTheStackButOrdinaryNestingDoesNot) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "x" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    const auto fine = EvaluateFormula(nested(20).c_str(), XY(2, 3));
    EXPECT_EQ(fine.exit, FormulaExit::Accepted);
    EXPECT_EQ(fine.value, 2.0);

    const auto deep = EvaluateFormula(nested(40).c_str(), XY(2, 3));
    EXPECT_EQ(deep.exit, FormulaExit::StackOverflow);
    EXPECT_EQ(deep.value, 0.0);
    EXPECT_EQ(deep.diagnostic.rfind("Parser stack overflow in line 1 and column ", 0), 0u)
        << deep.diagnostic;
    EXPECT_EQ(deep.diagnostic.back(), '\n');

    const auto prefixes = EvaluateFormula((std::string(40, '-') + "x").c_str(), XY(2, 3));
    EXPECT_EQ(prefixes.exit, FormulaExit::StackOverflow);
}

// A formula parsed once gives, for every set of letters, what parsing it with those letters gives;
// one that does not parse keeps its diagnostic and gives 0 for every set.
TEST(Formula, AParsedFormulaEvaluatesAsOftenAsNeeded) {
    for (const char* text : {"sin(x)*y+2^x", "-x^2 /* c */ + y/(x-y)", "sqrt x*ln y", "x+"}) {
        const auto compiled = ztr::math::CompiledFormula::Compile(text);
        for (auto [x, y] : {std::pair{0.5, 3.0}, {-2.0, 7.25}, {3.0, 3.0}}) {
            const auto once = EvaluateFormula(text, XY(x, y));
            const auto again = compiled.Run(XY(x, y));
            EXPECT_EQ(again.exit, once.exit) << text;
            EXPECT_EQ(again.diagnostic, once.diagnostic) << text;
            if (std::isnan(once.value))
                EXPECT_TRUE(std::isnan(again.value)) << text;
            else
                EXPECT_EQ(again.value, once.value) << text;
        }
    }
    // Nothing of one parse stays for the next: the same text again gives the same program.
    EXPECT_EQ(ztr::math::CompiledFormula::Compile("x*y").Evaluate(XY(4, 5)), 20.0);
}

// Each evaluation carries its own parse state: two threads evaluating different formulas with
// different letters never see each other's values or positions.
TEST(Formula, TwoThreadsEvaluateAtTheSameTime) {
    constexpr int kRuns = 20000;
    int wrongA = 0;
    int wrongB = 0;
    std::thread a([&] {
        for (int i = 0; i < kRuns; ++i) {
            const auto r = EvaluateFormula("x*y+(x-1)", XY(i, 2));
            if (r.value != i * 2.0 + (i - 1))
                ++wrongA;
        }
    });
    std::thread b([&] {
        for (int i = 0; i < kRuns; ++i) {
            const auto r = EvaluateFormula("x+", XY(i, 0));
            if (r.diagnostic != "Unexpected eof in line 1 and column 3\n")
                ++wrongB;
        }
    });
    a.join();
    b.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}

}  // namespace
