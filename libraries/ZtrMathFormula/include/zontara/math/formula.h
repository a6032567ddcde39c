// The formula language of the math blocks: one expression over single-letter names, numbers,
// + - * / ^, a prefix minus and one-operand functions, evaluated in one pass while it is parsed.
//
// Every evaluation keeps its whole parse state on its own stack, so blocks on different scheduler
// threads evaluate at the same time without sharing anything; the letters' values are passed in.
#pragma once

#include <array>
#include <string>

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

// Evaluates the NUL-terminated `formula` (8-bit text) with the letters' values.
FormulaResult EvaluateFormula(const char* formula, const FormulaLetters& letters);

}  // namespace ztr::math
