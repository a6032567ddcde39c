// The formula evaluator: a precedence-climbing parser that computes while it reads. It keeps the
// count of entries a shift-reduce parser of the same grammar would hold on its 32-entry stack, so
// formulas nested too deeply fail the same way ("Parser stack overflow") and at the same token.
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

// Thrown to leave the run at the first error; the report is already made.
struct Abandon {};

class FormulaRun {
public:
    FormulaRun(const char* text, const FormulaLetters& letters, FormulaResult& result)
        : m_p(text), m_letters(letters), m_result(result) {}

    void Calculate() {
        const double value = Sum();
        SkipWhiteSpace();
        if (*m_p != '\0')
            Unexpected();
        m_result.value = value;
        m_result.exit = FormulaExit::Accepted;
    }

private:
    // Level 1: left-associative + and -.
    double Sum() {
        double value = Product();
        for (;;) {
            SkipWhiteSpace();
            const char op = *m_p;
            if (op != '+' && op != '-')
                return value;
            Shift();
            const double right = Product();
            Reduce(2);
            value = op == '+' ? value + right : value - right;
        }
    }

    // Level 2: left-associative * and / (IEEE division).
    double Product() {
        double value = Power();
        for (;;) {
            SkipWhiteSpace();
            const char op = *m_p;
            // "/*" opens a comment, which SkipWhiteSpace has already passed.
            if (op != '*' && op != '/')
                return value;
            Shift();
            const double right = Power();
            Reduce(2);
            value = op == '*' ? value * right : value / right;
        }
    }

    // Level 3: ^, left-associative (2^3^2 is 64).
    double Power() {
        double value = Prefixed();
        for (;;) {
            SkipWhiteSpace();
            if (*m_p != '^')
                return value;
            Shift();
            const double right = Prefixed();
            Reduce(2);
            value = std::pow(value, right);
        }
    }

    // The prefix forms bind tighter than every binary operator: -2^2 is 4, sin x^2 is (sin x)^2.
    double Prefixed() {
        SkipWhiteSpace();
        const char c = *m_p;
        if (c == '-') {
            Shift();
            const double operand = Prefixed();
            Reduce(1);
            return -operand;
        }
        if (IsLetter(c)) {
            if (const Keyword* keyword = MatchKeyword()) {
                Push();
                for (std::size_t i = 0; i < keyword->length; ++i)
                    Advance();
                const double operand = Prefixed();
                Reduce(1);
                return keyword->apply(operand);
            }
            Shift();
            return m_letters.At(c - FormulaLetters::kFirst);
        }
        if (IsDigit(c) || c == '.')
            return Number();
        if (c == '(') {
            Shift();
            const double inner = Sum();
            SkipWhiteSpace();
            if (*m_p != ')')
                Unexpected();
            Shift();
            Reduce(2);
            return inner;
        }
        Unexpected();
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
            m_result.exit = FormulaExit::StackOverflow;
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
        if (m_result.exit == FormulaExit::Accepted)
            m_result.exit = FormulaExit::SyntaxError;
        char text[96];
        std::snprintf(text, sizeof text, "%s in line %d and column %d\n", message, m_line,
                      m_column);
        m_result.diagnostic = text;
        m_result.value = 0.0;
        throw Abandon{};
    }

    const char* m_p;
    const FormulaLetters& m_letters;
    FormulaResult& m_result;
    int m_line = 1;
    int m_column = 1;
    int m_depth = 0;
};

}  // namespace

FormulaResult EvaluateFormula(const char* formula, const FormulaLetters& letters) {
    FormulaResult result;
    FormulaRun run(formula != nullptr ? formula : "", letters, result);
    try {
        run.Calculate();
    } catch (const Abandon&) {
        // The report is in the result.
    }
    return result;
}

}  // namespace ztr::math
