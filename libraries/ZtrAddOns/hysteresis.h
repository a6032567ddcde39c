// Hysteresis: a scalar stream as a two-level signal. The output goes high when the input rises
// through the upward threshold (or above both), low when it falls through the downward one (or
// below both), and otherwise keeps its level; it is written into the input's own scalar.
#pragma once

#include "addons_block.h"
#include "zontara/sdk/pin_locks.h"

class CHisteresis : public CZtrDeclaredBlock<CHisteresis> {
public:
    enum { kUpward, kDownward, kOutputLow, kOutputHigh };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CHisteresis>;
        constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CHisteresis>(
            ztr::addons::MathMeta(
                {.clsid = &CLSID_AddOnsHysteresis,
                 .name = "Hysteresis",
                 .company = ztr::addons::kVendorUnderscored,
                 .version = "1.0",
                 .libraries = "Math.Scalar",
                 .icons = ZtrIcons<22016>,
                 .description = "The output of this block is 0 or 1 depending on the current input "
                                "and the two threshold parameters, according to an hysteresis "
                                "mechanism."}),
            ZtrInputs<1>{{ScalarInput("In")}}, ZtrOutputs<1>{{ScalarInPlaceOutput("Out")}},
            ZtrParams<CHisteresis, 4>{{P(kUpward, "Upward Threshold", ZTRP_DOUBLE_PARAM,
                                         &CHisteresis::m_upward, kDesignRun),
                                       P(kDownward, "Downward Threshold", ZTRP_DOUBLE_PARAM,
                                         &CHisteresis::m_downward, kDesignRun),
                                       P(kOutputLow, "Output Low", ZTRP_DOUBLE_PARAM,
                                         &CHisteresis::m_outputLow, kDesignRun),
                                       P(kOutputHigh, "Output High", ZTRP_DOUBLE_PARAM,
                                         &CHisteresis::m_outputHigh, kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    // Decides the level for input x (the thresholds and levels copied for this pass).
    void Decide(double x, double upward, double downward, double low, double high);

    double m_upward = 0.3;
    double m_downward = 0.6;
    double m_outputLow = 0.0;
    double m_outputHigh = 1.0;

    bool m_real = false;
    bool m_first = true;
    bool m_valid = true;
    bool m_low = true;  // the output is at the low level
    double m_previous = 0.0;
    double m_output = 0.0;
};
