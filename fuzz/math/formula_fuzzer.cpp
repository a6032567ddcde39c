// Arbitrary bytes as a formula: the evaluation ends accepted without a report, or with exactly one
// report line and the value 0; nothing may crash, hang or read past the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zontara/math/formula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text ends at its first NUL, as a block's formula does.
    const std::string formula(reinterpret_cast<const char*>(data), size);
    ztr::math::FormulaLetters letters;
    letters.Set('x', 2.0);
    letters.Set('y', -3.5);
    const ztr::math::FormulaResult result = ztr::math::EvaluateFormula(formula.c_str(), letters);
    if (result.exit == ztr::math::FormulaExit::Accepted) {
        if (!result.diagnostic.empty())
            std::abort();
    } else {
        const std::string& line = result.diagnostic;
        if (result.value != 0.0 || line.empty() || line.back() != '\n' ||
            line.find('\n') != line.size() - 1 || line.find(" in line ") == std::string::npos)
            std::abort();
    }
    return 0;
}
