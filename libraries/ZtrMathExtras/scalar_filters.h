// AlphaFilter smooths a stream of real scalars (first-order exponential smoothing); MaxMin
// remembers the largest and smallest value seen since the last reset. Both run on each new input.
#pragma once

#include "math_block.h"
#include "math_clsids.h"

class CAlphaFilter : public CZtrDeclaredBlock<CAlphaFilter> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CAlphaFilter>;
        return ZtrDeclare<CAlphaFilter>(
            MathMeta(
                {.clsid = &CLSID_MathAlphaFilter,
                 .name = "AlphaFilter",
                 .company = "Kelvora - Qarn - University of Velmora",
                 .version = "1.0",
                 .libraries = "Math.Scalar",
                 .icons = ZtrIcons<22017>,
                 .description =
                     "This block performs alpha-filtering on the input stream according to the "
                     "following formula: y(i) = y(i-1) + Alpha*(x(i) - y(i-1)), where x(i) is the "
                     "current input, y(i) and y(i-1) are respectively the current and previous "
                     "outputs, and Alpha is a parameter ranging between 0 and 1."}),
            ZtrInputs<1>{{ScalarInput("In", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Out")}},
            ZtrParams<CAlphaFilter, 1>{
                {P(0, "Alpha", ZTRP_DOUBLE_PARAM, &CAlphaFilter::m_alpha, kMathDesignRun)
                     .Min(0.0)
                     .Max(1.0)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    double m_alpha = 0.2;
    double m_y = 0.0;  // the previous output
    bool m_first = true;
};

class CMaxMin : public CZtrDeclaredBlock<CMaxMin> {
public:
    enum { kReset = 0, kDelay = 1, kTimeout = 2 };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMaxMin>;
        return ZtrDeclare<CMaxMin>(
            MathMeta({.clsid = &CLSID_MathMaxMin,
                      .name = "MaxMin",
                      .company = "Kelvora - Qarn - University of Velmora",
                      .version = "1.0",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<22019>,
                      .description = "This block takes a stream of numbers as input and "
                                     "\"remembers\" the maximum and minimum seen."}),
            ZtrInputs<1>{{ScalarInput("Input")}},
            ZtrOutputs<2>{{ScalarOutput("Max"), ScalarOutput("Min")}},
            ZtrParams<CMaxMin, 3>{
                {P(kReset, "Reset", kMathDesignRun),
                 P(kDelay, "Delay", ZTRP_INTEGER_PARAM, &CMaxMin::m_delay, kMathDesignRun)
                     .Unit("calls")
                     .Min(2),
                 P(kTimeout, "Timeout", ZTRP_INTEGER_PARAM, &CMaxMin::m_timeout, kMathDesignRun)
                     .Unit("calls")
                     .Min(0)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    template <class T>
    struct Extremes {
        T max{};
        T min{};
        // The first value sets both.
        void Take(T value, bool first) {
            if (first) {
                max = min = value;
            } else if (value > max) {
                max = value;
            } else if (value < min) {
                min = value;
            }
        }
    };

    void Restart();

    int m_counter = 0;
    int m_delay = 2;
    int m_timeout = 0;
    bool m_real = false;
    Extremes<int> m_ints;
    Extremes<double> m_doubles;
    bool m_first = true;  // no valid value since the last restart
};
