// BinaryOp and ConstOp: one arithmetic operation chosen from a list, on two inputs or on one input
// and a constant, in the integer or the real form the (first) input fixes at initialisation. An
// operation without a value (a division by zero and the like) gives an invalid output.
#pragma once

#include <atomic>

#include "math_ids.h"
#include "scalar_pins.h"

class CBinaryOp : public CZtrOldDeclaredBlock<CBinaryOp> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CBinaryOp>(
            {.clsid = &CLSID_BinaryOp,
             .version = "2.2",
             .libraries = "Math.Scalar",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22001, 22002, 22003, 22004, 22005, 22006, 22086, 22087, 22007, 22008,
                               22089, 22088>,
             .description = "Execute a Binary Operation"},
            ZtrInputs<2>{{ScalarInput("First Input"),
                          ScalarInput("Second Input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CBinaryOp, 1>{
                {ZtrParamDecl<CBinaryOp>(0, "Operation", ZTRP_COMBO_PARAM, &CBinaryOp::m_operation,
                                         kExportedDesignRun)
                     .Options(ZtrLabels<"Add", "Sub", "Molt", "Div", "InvSub", "InvDiv", "Pow",
                                        "Inv Pow", "Max", "Min", "Mod", "Inv Mod">)
                     .OnlyOptions()}});
    }
    ZTR_MATH_COMPONENT_TEXTS("BinaryOp", "Kelvora.ScalarMath.BinaryOp")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

private:
    // Read at every execution without the parameter lock: one value, nothing else to agree with.
    std::atomic<int> m_operation{0};
    bool m_firstIsReal = false;
    bool m_secondIsReal = false;
};

class CConstOp : public CZtrOldDeclaredBlock<CConstOp> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CConstOp>(
            {.clsid = &CLSID_ConstOp,
             .version = "2.2",
             .libraries = "Math.Scalar",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22009, 22010, 22011, 22012, 22013, 22014, 22082, 22083, 22015, 22016,
                               22085, 22084, 22048>,
             .description = "Execute the selected operation with a constant"},
            ZtrInputs<1>{{ScalarInput("ScalarInput")}},
            ZtrOutputs<1>{{ScalarInPlaceOutput("ScalarOutput")}},
            ZtrParams<CConstOp, 2>{
                {ZtrParamDecl<CConstOp>(0, "ConstValue", ZTRP_DOUBLE_PARAM, &CConstOp::m_constant,
                                        kExportedDesignRun),
                 ZtrParamDecl<CConstOp>(1, "Operation", ZTRP_COMBO_PARAM, &CConstOp::m_operation,
                                        kDesignRun)
                     .Options(ZtrLabels<"Add", "Sub", "Molt", "Div", "Inv Sub", "Inv Div", "Pow",
                                        "Inv Pow", "Max", "Min", "Mod", "Inv Mod", "Abs">)
                     .OnlyOptions()}});
    }
    ZTR_MATH_COMPONENT_TEXTS("ConstOp", "Kelvora.ScalarMath.ConstOp")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    double m_constant = 0.0;
    int m_operation = 0;
    bool m_isReal = false;
};
