// Threshold and ThresholdBitonal: pixels below the threshold become the depth's lowest value, the
// others its highest. Threshold binarises input 0's own image and hands it on; ThresholdBitonal
// writes a new one-bit image of the input's size.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"

class CThreshold : public ztr::oldsdk::IPLBlock<CThreshold> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CThreshold>(
            {.clsid = &CLSID_Threshold,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22037>,
             .description = "Thresholds the source image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CThreshold, 1>{
                {ZtrParamDecl<CThreshold>(0, "Threshold", ZTRP_INTEGER_PARAM,
                                          &CThreshold::m_threshold, kExportedDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Threshold", "Lab_Kelvora_Qarn.Quorrin.Threshold")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    // Set from the editor or an exported link while the block runs.
    std::atomic<int> m_threshold{127};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};

class CThresholdBitonal : public ztr::oldsdk::IPLBlock<CThresholdBitonal> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CThresholdBitonal>(
            {.clsid = &CLSID_ThresholdBitonal,
             .version = "2.2",
             .libraries = "Imaging.Operations;Imaging.Conversion",
             .icons = ZtrIcons<22120>,
             .description = "Thresholds the source image and converts it to bitonal."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CThresholdBitonal, 1>{
                {ZtrParamDecl<CThresholdBitonal>(0, "ThresholdBitonal", ZTRP_INTEGER_PARAM,
                                                 &CThresholdBitonal::m_threshold, kDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ThresholdBitonal", "Lab_Kelvora_Qarn.Quorrin.ThresholdBitonal")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_threshold{127};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
