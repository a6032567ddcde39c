// UnaryGenericFunction (f(x)) and BinaryGenericFunction (f(x,y)): a formula the user types,
// evaluated once per execution with x (and y) from the inputs. The result is an integer, truncated
// toward zero, when every input is an integer, else a real.
//
// Each block holds its formula parsed and parses it again only when the text has changed, so a
// pass runs the parsed steps. The text and the parsed form are read under the parameter lock, so
// a new formula set from another thread never frees what an evaluation reads; blocks on
// different schedulers evaluate at the same time.
#pragma once

#include <string>

#include "math_ids.h"
#include "scalar_pins.h"
#include "zontara/math/formula.h"

// What both formula blocks share: the evaluation and its reports.
template <class Block>
class CFormulaBlock : public CZtrOldDeclaredBlock<Block> {
protected:
    // The formula with the letters' values; a syntax error is reported as a warning and gives 0.
    double Evaluate(const ztr::math::FormulaLetters& letters) { return Run(letters).value; }
    // Check's answer: a formula that does not parse with every letter at 0 (its warning already
    // reported) refuses the run, since it could only ever output 0.
    HRESULT CheckFormula() {
        return Run(ztr::math::FormulaLetters{}).exit == ztr::math::FormulaExit::Accepted ? S_OK
                                                                                         : E_FAIL;
    }
    // The output invalid and the message, for an input that is not valid.
    HRESULT RefuseInvalidInput();

    std::string m_formula;

private:
    // The warning of a formula that does not parse goes out at each evaluation.
    ztr::math::FormulaResult Run(const ztr::math::FormulaLetters& letters);

    ztr::math::CompiledFormula m_program;  // m_formula parsed, while m_compiledText equals it
    std::string m_compiledText;
    bool m_compiled = false;
};

class CUnaryGenericFunction : public CFormulaBlock<CUnaryGenericFunction> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CUnaryGenericFunction>(
            {.clsid = &CLSID_UnaryGenericFunction,
             .version = "2.2",
             .libraries = "Math.Scalar",
             .icons = ZtrIcons<22036>,
             .description = "Calculate a generic Function f(x)"},
            ZtrInputs<1>{{ScalarInput("Indipendent Variable")}},
            ZtrOutputs<1>{{ScalarOutput("Result")}},
            ZtrParams<CUnaryGenericFunction, 1>{{ZtrParamDecl<CUnaryGenericFunction>(
                0, "f(x)", ZTRP_STRING_PARAM, &CUnaryGenericFunction::m_formula, kDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("UnaryGenericFunction", "Kelvora.ScalarMath.UnaryGenericFunction")

    // A character, not a one-character literal: GCC 12 at -O3 takes the literal's copy for an
    // overlapping one (a false -Wrestrict).
    CUnaryGenericFunction() { m_formula = 'x'; }

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

private:
    friend class CFormulaBlock<CUnaryGenericFunction>;
    bool m_isReal = false;
};

class CBinaryGenericFunction : public CFormulaBlock<CBinaryGenericFunction> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CBinaryGenericFunction>(
            {.clsid = &CLSID_BinaryGenericFunction,
             .version = "2.2",
             .libraries = "Math.Scalar",
             .icons = ZtrIcons<22043>,
             .description = "Calculate f(x,y)"},
            ZtrInputs<2>{{ScalarInput("First_Input"), ScalarInput("Second_Input")}},
            ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CBinaryGenericFunction, 1>{{ZtrParamDecl<CBinaryGenericFunction>(
                0, "f(x,y)", ZTRP_STRING_PARAM, &CBinaryGenericFunction::m_formula, kDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("BinaryGenericFunction", "Kelvora.ScalarMath.BinaryGenericFunction")

    CBinaryGenericFunction() { m_formula = "x+y"; }

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

private:
    friend class CFormulaBlock<CBinaryGenericFunction>;
    bool m_firstIsReal = false;
    bool m_secondIsReal = false;
};
