// MonadicLogicalOp: a bitwise operation of an image with a constant, a shift or a negation, in
// place on the input image. The value is taken as an unsigned operand or shift count.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CMonadicLogicalOp : public ztr::oldsdk::IPLBlock<CMonadicLogicalOp> {
public:
    enum Operation { kNone, kLeftShift, kRightShift, kNot, kAnd, kOr, kXor };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CMonadicLogicalOp>(
            {.clsid = &CLSID_MonadicLogicalOp,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22026, 22027, 22028, 22029, 22030, 22031, 22032>,
             .description = "Performs a monadic logical operation on a single input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CMonadicLogicalOp, 2>{
                {ZtrParamDecl<CMonadicLogicalOp>(0, "Operation type", ZTRP_COMBO_PARAM,
                                                 ZtrAccessors<&CMonadicLogicalOp::GetOperation,
                                                              &CMonadicLogicalOp::SetOperation>{},
                                                 kDesignRun)
                     .Options(ZtrLabels<"No operation", "Left shift", "Right shift", "Not", "And",
                                        "Or", "Xor">),
                 ZtrParamDecl<CMonadicLogicalOp>(1, "value", ZTRP_INTEGER_PARAM,
                                                 &CMonadicLogicalOp::m_value,
                                                 kExportedDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("MonadicLogicalOp", "Lab_Kelvora_Qarn.Quorrin.MonadicLogicalOp")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_operation{kNone};
    std::atomic<int> m_value{0};
    bool m_knowsFormat = false;
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
