// MonadicArithmeticOp: one arithmetic operation of an image with a constant, in place on the
// input image. Floating-point images take the value as a float, the others as the value truncated
// toward zero.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CMonadicArithmeticOp : public ztr::oldsdk::IPLBlock<CMonadicArithmeticOp> {
public:
    enum Operation { kNone, kAdd, kMultiply, kMultiplyScale, kSquare, kSubtract, kSubtractInverse };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CMonadicArithmeticOp>(
            {.clsid = &CLSID_MonadicArithmeticOp,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22002, 22001, 22005, 22004, 22003, 22007, 22006>,
             .description = "Performs a monadic arithmetic operation on a single input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CMonadicArithmeticOp, 2>{
                {ZtrParamDecl<CMonadicArithmeticOp>(
                     0, "operation type", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&CMonadicArithmeticOp::GetOperation,
                                  &CMonadicArithmeticOp::SetOperation>{},
                     kDesignRun)
                     .Options(ZtrLabels<"No operation", "Add", "Multiply", "Multiply scale",
                                        "Square", "Subtract", "Subtract inverse">),
                 ZtrParamDecl<CMonadicArithmeticOp>(1, "value", ZTRP_DOUBLE_PARAM,
                                                    ZtrAccessors<&CMonadicArithmeticOp::GetValue,
                                                                 &CMonadicArithmeticOp::SetValue>{},
                                                    kExportedDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("MonadicArithmeticOp",
                                "Lab_Kelvora_Qarn.Quorrin.MonadicArithmeticOp")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);
    double GetValue();
    // The float and the integer copies follow the value.
    void SetValue(double value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_operation{kNone};
    double m_value = 0.0;
    float m_floatValue = 0.0F;
    int m_intValue = 0;
    bool m_isFloat = false;
    bool m_knowsFormat = false;
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
