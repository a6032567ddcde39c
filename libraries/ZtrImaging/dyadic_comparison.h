// DyadicComparison: two images compared element by element into a new one-bit gray mask, set
// where the relation holds.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CDyadicComparison : public ztr::oldsdk::IPLBlock<CDyadicComparison> {
public:
    enum Operation { kGreater, kLess, kEqual };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDyadicComparison>(
            {.clsid = &CLSID_DyadicComparison,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22060, 22061, 22062>,
             .description = "Performs a dyadic comparison between the two input images."},
            ZtrInputs<2>{
                {ImageInput("srcImage A"), ImageInput("srcImage B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CDyadicComparison, 1>{
                {ZtrParamDecl<CDyadicComparison>(0, "operation type", ZTRP_COMBO_PARAM,
                                                 ZtrAccessors<&CDyadicComparison::GetOperation,
                                                              &CDyadicComparison::SetOperation>{},
                                                 kDesignRun)
                     .Options(ZtrLabels<"Greater", "Less", "Equal">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("DyadicComparison", "Lab_Kelvora_Qarn.Quorrin.DyadicComparison")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

private:
    ztr::imaging::CImageOutputRecord m_output;
    std::atomic<int> m_operation{kGreater};
    bool m_checked = false;
    ZTR_IMAGE_INIT_DATA m_formatA{};
    ZTR_IMAGE_INIT_DATA m_formatB{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
