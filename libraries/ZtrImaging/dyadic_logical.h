// DyadicLogicalOp: a bitwise operation of two images, in place on the first.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CDyadicLogicalOp : public ztr::oldsdk::IPLBlock<CDyadicLogicalOp> {
public:
    enum Operation { kNone, kAnd, kOr, kXor };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDyadicLogicalOp>(
            {.clsid = &CLSID_DyadicLogicalOp,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22022, 22023, 22024, 22025>,
             .description = "Performs a dyadic logical operation on the two input images."},
            ZtrInputs<2>{
                {ImageInput("srcImage A"), ImageInput("srcImage B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CDyadicLogicalOp, 1>{
                {ZtrParamDecl<CDyadicLogicalOp>(0, "operation type", ZTRP_COMBO_PARAM,
                                                ZtrAccessors<&CDyadicLogicalOp::GetOperation,
                                                             &CDyadicLogicalOp::SetOperation>{},
                                                kDesignRun)
                     .Options(ZtrLabels<"No operation", "And", "Or", "Xor">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("DyadicLogicalOp", "Lab_Kelvora_Qarn.Quorrin.DyadicLogicalOp")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_operation{kNone};
    bool m_checked = false;
    ZTR_IMAGE_INIT_DATA m_formatA{};
    ZTR_IMAGE_INIT_DATA m_formatB{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
