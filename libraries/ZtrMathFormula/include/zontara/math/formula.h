// The formula language of the math blocks: one expression over single-letter names, numbers,
// + - * / ^, a prefix minus and one-operand functions. A formula is parsed once into a short
// program over a value stack, which each evaluation runs with the letters' values.
//
// A program is only read by its evaluations, so blocks on different scheduler threads evaluate
// at the same time without sharing anything but the program.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ztr::math {

// The value of every letter from 'A' (65) to 'z' (122); a letter never set is 0.
class FormulaLetters {
public:
    static constexpr int kFirst = 'A';
    static constexpr int kCount = 'z' - 'A' + 1;

    void Set(char letter, double value) { m_values[Index(letter)] = value; }
    double Get(char letter) const { return m_values[Index(letter)]; }
    double At(int index) const { return m_values[static_cast<std::size_t>(index)]; }

private:
    static std::size_t Index(char letter) {
        return static_cast<std::size_t>(static_cast<unsigned char>(letter) - kFirst);
    }
    std::array<double, kCount> m_values{};
};

// How a run ended.
enum class FormulaExit { Accepted, SyntaxError, StackOverflow };

struct FormulaResult {
    // 0 when the run did not end accepted.
    double value = 0.0;
    FormulaExit exit = FormulaExit::Accepted;
    // The one warning of a failed run, "<message> in line L and column C\n"; empty when accepted.
    std::string diagnostic;
};

// A parsed formula: what the parse found (its exit and diagnostic) and, when accepted, the steps
// that compute its value in the order the parser met them.
class CompiledFormula {
public:
    // Parses the NUL-terminated `formula` (8-bit text).
    static CompiledFormula Compile(const char* formula);

    FormulaExit exit() const { return m_exit; }
    // As FormulaResult::diagnostic.
    const std::string& diagnostic() const { return m_diagnostic; }
    // The value with the letters' values; 0 when the formula was not accepted.
    double Evaluate(const FormulaLetters& letters) const;
    // The whole result, as EvaluateFormula gives it.
    FormulaResult Run(const FormulaLetters& letters) const {
        return {Evaluate(letters), m_exit, m_diagnostic};
    }

    enum class Op : unsigned char {
        Constant,
        Letter,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Negate,
        Call
    };
    struct Step {
        Op op;
        int letter = 0;                     // Letter: the index in FormulaLetters
        double constant = 0.0;              // Constant
        double (*apply)(double) = nullptr;  // Call
    };

private:
    friend class FormulaCompiler;

    std::vector<Step> m_steps;
    std::size_t m_maxValues = 0;  // the deepest the value stack gets
    FormulaExit m_exit = FormulaExit::Accepted;
    std::string m_diagnostic;
};

// Parses and evaluates the NUL-terminated `formula` (8-bit text) with the letters' values.
FormulaResult EvaluateFormula(const char* formula, const FormulaLetters& letters);

}  // namespace ztr::math
