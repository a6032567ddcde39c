// The formula compiler: a precedence-climbing parser that writes the steps of the value while it
// reads. It keeps the count of entries a shift-reduce parser of the same grammar would hold on its
// 32-entry stack, so formulas nested too deeply fail the same way ("Parser stack overflow") and at
// the same token. The steps compute in the parser's order, so each value is the one computing
// while reading gave.
#include "zontara/math/formula.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ztr::math {
namespace {

constexpr int kStackEntries = 32;

using Function = double (*)(double);

struct Keyword {
    const char* text;
    std::size_t length;
    Function apply;
};

double SquareRoot(double a) {
    return std::pow(a, 0.5);
}
double Cotangent(double a) {
    return std::cos(a) / std::sin(a);
}
double Sign(double a) {
    return a / std::fabs(a);
}
double Cosine(double a) {
    return std::cos(a);
}
double Sine(double a) {
    return std::sin(a);
}
double Exponential(double a) {
    return std::exp(a);
}
double NaturalLog(double a) {
    return std::log(a);
}
double Tangent(double a) {
    return std::tan(a);
}
double HyperbolicSine(double a) {
    return std::sinh(a);
}
double HyperbolicCosine(double a) {
    return std::cosh(a);
}
double HyperbolicTangent(double a) {
    return std::tanh(a);
}
double ArcSine(double a) {
    return std::asin(a);
}
double ArcCosine(double a) {
    return std::acos(a);
}
double ArcTangent(double a) {
    return std::atan(a);
}
double DecimalLog(double a) {
    return std::log10(a);
}

constexpr Keyword kKeywords[] = {
    {"sqrt", 4, SquareRoot},
    {"cos", 3, Cosine},
    {"sin", 3, Sine},
    {"exp", 3, Exponential},
    {"ln", 2, NaturalLog},
    {"tg", 2, Tangent},
    {"cotg", 4, Cotangent},
    {"sinh", 4, HyperbolicSine},
    {"cosh", 4, HyperbolicCosine},
    {"tgh", 3, HyperbolicTangent},
    {"asin", 4, ArcSine},
    {"acos", 4, ArcCosine},
    {"atg", 3, ArcTangent},
    {"sgn", 3, Sign},
    {"Log", 3, DecimalLog},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Thrown to leave the parse at the first error; the report is already made.
struct Abandon {};

}  // namespace

using Op = CompiledFormula::Op;

class FormulaCompiler {
public:
    FormulaCompiler(const char* text, CompiledFormula& result) : m_p(text), m_result(result) {}

    void Compile() {
        Sum();
        SkipWhiteSpace();
        if (*m_p != '\0')
            Unexpected();
        m_result.m_exit = FormulaExit::Accepted;
    }

private:
    // Level 1: left-associative + and -.
    void Sum() {
        Product();
        for (;;) {
            SkipWhiteSpace();
            const char op = *m_p;
            if (op != '+' && op != '-')
                return;
            Shift();
            Product();
            Reduce(2);
            Emit({op == '+' ? Op::Add : Op::Subtract}, -1);
        }
    }

    // Level 2: left-associative * and / (IEEE division).
    void Product() {
        Power();
        for (;;) {
            SkipWhiteSpace();
            const char op = *m_p;
            // "/*" opens a comment, which SkipWhiteSpace has already passed.
            if (op != '*' && op != '/')
                return;
            Shift();
            Power();
            Reduce(2);
            Emit({op == '*' ? Op::Multiply : Op::Divide}, -1);
        }
    }

    // Level 3: ^, left-associative (2^3^2 is 64).
    void Power() {
        Prefixed();
        for (;;) {
            SkipWhiteSpace();
            if (*m_p != '^')
                return;
            Shift();
            Prefixed();
            Reduce(2);
            Emit({Op::Power}, -1);
        }
    }

    // The prefix forms bind tighter than every binary operator: -2^2 is 4, sin x^2 is (sin x)^2.
    void Prefixed() {
        SkipWhiteSpace();
        const char c = *m_p;
        if (c == '-') {
            Shift();
            Prefixed();
            Reduce(1);
            Emit({Op::Negate}, 0);
            return;
        }
        if (IsLetter(c)) {
            if (const Keyword* keyword = MatchKeyword()) {
                Push();
                for (std::size_t i = 0; i < keyword->length; ++i)
                    Advance();
                Prefixed();
                Reduce(1);
                Emit({.op = Op::Call, .apply = keyword->apply}, 0);
                return;
            }
            Shift();
            Emit({.op = Op::Letter, .letter = c - FormulaLetters::kFirst}, 1);
            return;
        }
        if (IsDigit(c) || c == '.') {
            Emit({.op = Op::Constant, .constant = Number()}, 1);
            return;
        }
        if (c == '(') {
            Shift();
            Sum();
            SkipWhiteSpace();
            if (*m_p != ')')
                Unexpected();
            Shift();
            Reduce(2);
            return;
        }
        Unexpected();
    }

    // One more step; `values` is what it does to the depth of the value stack.
    void Emit(CompiledFormula::Step step, int values) {
        m_result.m_steps.push_back(step);
        m_values += values;
        if (m_values > m_result.m_maxValues)
            m_result.m_maxValues = m_values;
    }

    // Digits, optionally "." and more digits, or "." and at least one digit; nothing in between.
    double Number() {
        double integer = 0.0;
        bool hasInteger = false;
        while (IsDigit(*m_p)) {
            Shift();
            if (hasInteger)
                Reduce(1);
            integer = integer * 10.0 + (m_p[-1] - '0');
            hasInteger = true;
        }
        if (*m_p != '.')
            return integer;
        Shift();
        if (!IsDigit(*m_p) && !hasInteger)
            Report("Missing digit");
        // The fraction is right-recursive: its digits stay on the stack until the last is read,
        // and it is built from that last digit backwards.
        const char* first = m_p;
        while (IsDigit(*m_p))
            Shift();
        double fraction = 0.0;
        for (const char* d = m_p; d != first; --d)
            fraction = (d[-1] - '0' + fraction) / 10.0;
        Reduce(static_cast<int>(m_p - first) + (hasInteger ? 1 : 0));
        return integer + fraction;
    }

    // The longest keyword at the current position.
    const Keyword* MatchKeyword() const {
        const Keyword* best = nullptr;
        for (const Keyword& keyword : kKeywords) {
            if (keyword.text[0] != *m_p)
                continue;
            if (std::strncmp(m_p, keyword.text, keyword.length) == 0 &&
                (best == nullptr || keyword.length > best->length))
                best = &keyword;
        }
        return best;
    }

    // Blanks, tabs and comments from "/*" to the next "*/"; a comment left open meets the end of
    // the text where it still needs its "*/".
    void SkipWhiteSpace() {
        for (;;) {
            if (*m_p == ' ' || *m_p == '\t') {
                Advance();
            } else if (m_p[0] == '/' && m_p[1] == '*') {
                Advance();
                Advance();
                while (*m_p != '\0' && !(m_p[0] == '*' && m_p[1] == '/'))
                    Advance();
                if (*m_p == '\0')
                    Unexpected();
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    void Advance() {
        const char c = *m_p++;
        if (c == '\t') {
            m_column += 8 - ((m_column - 1) % 8);
        } else if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if (c != '\r' && c != '\f') {
            ++m_column;
        }
    }

    // One more symbol on the stack, then past the character.
    void Shift() {
        Push();
        Advance();
    }

    void Push() {
        if (m_depth == kStackEntries) {
            m_result.m_exit = FormulaExit::StackOverflow;
            Report("Parser stack overflow");
        }
        ++m_depth;
    }

    // A rule of n + 1 symbols became one.
    void Reduce(int n) { m_depth -= n; }

    [[noreturn]] void Unexpected() {
        const char c = *m_p;
        if (c == '\0')
            Report("Unexpected eof");
        if (IsDigit(c))
            Report("Unexpected digit");
        if (c >= 32 && c <= 126 && c != '\\') {
            char message[] = "Unexpected ' '";
            message[12] = c;
            Report(message);
        }
        Report("Unexpected input");
    }

    [[noreturn]] void Report(const char* message) {
        if (m_result.m_exit == FormulaExit::Accepted)
            m_result.m_exit = FormulaExit::SyntaxError;
        char text[96];
        std::snprintf(text, sizeof text, "%s in line %d and column %d\n", message, m_line,
                      m_column);
        m_result.m_diagnostic = text;
        m_result.m_steps.clear();
        throw Abandon{};
    }

    const char* m_p;
    CompiledFormula& m_result;
    std::size_t m_values = 0;
    int m_line = 1;
    int m_column = 1;
    int m_depth = 0;
};

CompiledFormula CompiledFormula::Compile(const char* formula) {
    CompiledFormula result;
    FormulaCompiler compiler(formula != nullptr ? formula : "", result);
    try {
        compiler.Compile();
    } catch (const Abandon&) {
        // The report is in the result.
    }
    return result;
}

namespace {

double RunSteps(const std::vector<CompiledFormula::Step>& steps, const FormulaLetters& letters,
                double* stack) {
    double* top = stack;  // one past the last value
    for (const CompiledFormula::Step& step : steps) {
        switch (step.op) {
            case Op::Constant:
                *top++ = step.constant;
                break;
            case Op::Letter:
                *top++ = letters.At(step.letter);
                break;
            case Op::Add:
                --top;
                top[-1] += top[0];
                break;
            case Op::Subtract:
                --top;
                top[-1] -= top[0];
                break;
            case Op::Multiply:
                --top;
                top[-1] *= top[0];
                break;
            case Op::Divide:
                --top;
                top[-1] /= top[0];
                break;
            case Op::Power:
                --top;
                top[-1] = std::pow(top[-1], top[0]);
                break;
            case Op::Negate:
                top[-1] = -top[-1];
                break;
            case Op::Call:
                top[-1] = step.apply(top[-1]);
                break;
        }
    }
    return stack[0];
}

}  // namespace

double CompiledFormula::Evaluate(const FormulaLetters& letters) const {
    if (m_exit != FormulaExit::Accepted || m_steps.empty())
        return 0.0;
    // The parser's own stack bounds the values to about its 32 entries.
    constexpr std::size_t kOnStack = 2 * kStackEntries;
    if (m_maxValues <= kOnStack) {
        double stack[kOnStack];
        return RunSteps(m_steps, letters, stack);
    }
    std::vector<double> stack(m_maxValues);
    return RunSteps(m_steps, letters, stack.data());
}

FormulaResult EvaluateFormula(const char* formula, const FormulaLetters& letters) {
    return CompiledFormula::Compile(formula).Run(letters);
}

}  // namespace ztr::math
