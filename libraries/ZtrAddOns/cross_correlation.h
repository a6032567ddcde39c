// CrossCorrelation: the cross-correlation of two vectors over the lags Low .. High, in
// increasing lag order, as a real vector.
#pragma once

#include <vector>

#include "addons_block.h"
#include "zontara/sdk/pin_locks.h"

class CCrossCorrelation : public CZtrDeclaredBlock<CCrossCorrelation> {
public:
    enum { kLowLag, kHighLag, kRowVector };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CCrossCorrelation>;
        return ZtrDeclare<CCrossCorrelation>(
            ztr::addons::MathMeta(
                {.clsid = &CLSID_AddOnsCrossCorrelation,
                 .name = "CrossCorrelation",
                 .company = "Kelvora_-_Qarn_-__University_of_Velmora",
                 .version = "1.0",
                 .libraries = "Math.Matrix",
                 .icons = ZtrIcons<22007>,
                 .description =
                     "This block calculates the cross-correlation between the two input vectors."}),
            ZtrInputs<2>{{MatrixInput("In1", ZTRIF_REQUIRED_EXECUTION),
                          MatrixInput("In2", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MatrixOutput("Out")}},
            ZtrParams<CCrossCorrelation, 3>{
                {P(kLowLag, "Low lag", ZTRP_INTEGER_PARAM, &CCrossCorrelation::m_lowLag,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("Samples"),
                 P(kHighLag, "High lag", ZTRP_INTEGER_PARAM, &CCrossCorrelation::m_highLag,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("Samples"),
                 P(kRowVector, "Row vector", ZTRP_BOOLEAN_PARAM, &CCrossCorrelation::m_rowVector,
                   ZTRP_DESIGNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    struct Operand {
        int length = 0;
        bool real = false;
    };

    // The input's values as doubles: a real input's own entries, an integer input's converted
    // into `scratch`.
    const double* Values(IDTMatrix* input, const Operand& operand, std::vector<double>& scratch);

    int m_lowLag = 0;
    int m_highLag = 10;
    bool m_rowVector = false;

    // Fixed at Init and Check.
    int m_low = 0;
    int m_high = 10;
    Operand m_operands[2];
    std::vector<double> m_result;
    std::vector<double> m_scratch[2];
};
