// DepthScale: an image into another depth with its values scaled: between integer depths the
// input depth's full range maps linearly onto the output's; to or from floating point, 0.0 .. 1.0
// stands for the integer depth's full range. "Same as input" copies.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"

class CScale : public ztr::oldsdk::IPLBlock<CScale> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CScale>(
            {.clsid = &CLSID_Scale,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22098>,
             .description = "Scale depth of the source image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CScale, 1>{
                {ZtrParamDecl<CScale>(0, "destination depth", ZTRP_COMBO_PARAM, &CScale::m_depth,
                                      ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Same as input", "8 bit unsigned", "16 bit unsigned",
                                        "32 bit float", "8 bit signed", "16 bit signed",
                                        "32 bit signed">)
                     .OnlyOptions()}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("DepthScale", "Lab_Kelvora_Qarn.Quorrin.DepthScale")

    // The output depth of a "destination depth" index for an input of `inputDepth`.
    static int DepthOf(int index, int inputDepth);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_depth = 0;
    bool m_sameDepth = true;
    bool m_inputFloat = false;
    bool m_outputFloat = false;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
