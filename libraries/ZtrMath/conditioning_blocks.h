// The one-input blocks that condition a scalar stream: ScalarConv (integer to real or back),
// ThreshCrossing (passes a sample that crosses a threshold), LinearRescale (one range onto another,
// clamped) and InvalidHandler (acts on the valid flag). All but ScalarConv write into their input's
// own object.
#pragma once

#include "math_ids.h"
#include "scalar_pins.h"

class CScalarConversion : public CZtrOldDeclaredBlock<CScalarConversion> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CScalarConversion>(
            {.clsid = &CLSID_ScalarConv,
             .version = "2.2",
             .libraries = "Math.Scalar",
             .icons = ZtrIcons<22031, 22032>,
             .description = "Convert Real to Integer an Integer to Real"},
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CScalarConversion, 1>{
                {ZtrParamDecl<CScalarConversion>(0, "Type", ZTRP_COMBO_PARAM,
                                                 &CScalarConversion::m_type, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Integer -> Real", "Real -> Integer">)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("ScalarConv", "Kelvora.ScalarMath.DomainConv")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_type = 0;
    bool m_isReal = false;
};

class CThreshCrossing : public CZtrOldDeclaredBlock<CThreshCrossing> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CThreshCrossing>(
            {.clsid = &CLSID_ThreshCrossing,
             .version = "2.2",
             .libraries = "Math.Scalar",
             .icons = ZtrIcons<22076, 22046, 22075>,
             .description = "Output the input value every time it crosses (upward, downward or "
                            "both) a threshold value."},
            ZtrInputs<1>{{ScalarInput("SCALAR_INPUT")}},
            ZtrOutputs<1>{{ScalarInPlaceOutput("SCALAR_OUTPUT")}},
            ZtrParams<CThreshCrossing, 2>{
                {ZtrParamDecl<CThreshCrossing>(0, "CrossDirection", ZTRP_COMBO_PARAM,
                                               &CThreshCrossing::m_direction, kDesignRun)
                     .Options(ZtrLabels<"Both", "Upward", "Downward">)
                     .OnlyOptions(),
                 ZtrParamDecl<CThreshCrossing>(1, "Threshold", ZTRP_DOUBLE_PARAM,
                                               &CThreshCrossing::m_threshold,
                                               kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("ThreshCrossing", "Kelvora.ScalarMath.ThreshCrossing")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_direction = 0;
    double m_threshold = 0.0;
    int m_previousInteger = 0;
    double m_previousReal = 0.0;
    bool m_firstSample = true;
    bool m_isReal = false;
};

class CLinearRescale : public CZtrOldDeclaredBlock<CLinearRescale> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CLinearRescale>;
        return ZtrDeclare<CLinearRescale>(
            {.clsid = &CLSID_LinearRescale,
             .version = "2.2",
             .libraries = "Math.Scalar",
             .icons = ZtrIcons<22035>,
             .description = "Rescale the Input Value"},
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CLinearRescale, 4>{
                {P(0, "Input Min", ZTRP_DOUBLE_PARAM, &CLinearRescale::m_inMin, kDesignRun),
                 P(1, "Input Max", ZTRP_DOUBLE_PARAM, &CLinearRescale::m_inMax, kDesignRun),
                 P(2, "Output Min", ZTRP_DOUBLE_PARAM, &CLinearRescale::m_outMin, kDesignRun),
                 P(3, "Output Max", ZTRP_DOUBLE_PARAM, &CLinearRescale::m_outMax, kDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("LinearRescale", "Kelvora.ScalarMath.LinearRescale")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    double m_inMin = 0.0;
    double m_inMax = 10.0;
    double m_outMin = 0.0;
    double m_outMax = 10.0;
    bool m_isReal = false;
};

class CInvalidHandler : public CZtrOldDeclaredBlock<CInvalidHandler> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CInvalidHandler>(
            {.clsid = &CLSID_InvalidHandler,
             .version = "2.2",
             .libraries = "Math.Scalar",
             // The "Invalidate" action has an icon of its own.
             .icons = ZtrIcons<22092, 22047, 22090, 22091, 22093>,
             .description =
                 "This block handles an invalid scalar, performing the selected action."},
            ZtrInputs<1>{{ScalarInput("SCALAR_INPUT")}},
            ZtrOutputs<1>{{InPlaceOutput("SCALAR_OUTPUT", IID_IZontaraDatatype)}},
            ZtrParams<CInvalidHandler, 2>{
                {ZtrParamDecl<CInvalidHandler>(0, "Action", ZTRP_COMBO_PARAM,
                                               &CInvalidHandler::m_action, kDesignRun)
                     .Options(ZtrLabels<"Do nothing", "Validate if invalid", "Block if invalid",
                                        "Block if valid", "Invalidate">)
                     .OnlyOptions(),
                 ZtrParamDecl<CInvalidHandler>(1, "Value", ZTRP_DOUBLE_PARAM,
                                               &CInvalidHandler::m_value, kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("InvalidHandler", "Kelvora.ScalarMath.InvalidHandler")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_action = 0;
    double m_value = 0.0;
    bool m_isReal = false;
};
