// MorphologicalOp: erosion, dilation, opening or closing of input 0's own image over 3 x 3
// neighbourhoods, repeated the given number of times, in place.
#pragma once

#include <atomic>

#include "filter_linear.h"
#include "image_pass.h"
#include "imaging_block.h"

class CMorphologicalOp : public ztr::oldsdk::IPLBlock<CMorphologicalOp> {
public:
    enum Operation { kNop, kErode, kDilate, kOpen, kClose, kOperationCount };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CMorphologicalOp>;
        return ZtrDeclare<CMorphologicalOp>(
            {.clsid = &CLSID_MorphologicalOp,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22110, 22035, 22121, 22122, 22123>,
             .description = "Performs a morphological operation on the input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CMorphologicalOp, 2>{
                {P(0, "Operation type", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CMorphologicalOp::GetOperation, &CMorphologicalOp::SetOperation>{},
                   kDesignRun)
                     .Options(ZtrLabels<"Nop", "Erode", "Dilate", "Open", "Close">),
                 WithRecordedRange(P(1, "Num iterations", ZTRP_INTEGER_PARAM,
                                     &CMorphologicalOp::m_iterations, kDesignRun),
                                   1, 10)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("MorphologicalOp", "Lab_Kelvora_Qarn.Quorrin.MorphologicalOp")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_operation{kNop};
    std::atomic<int> m_iterations{1};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
