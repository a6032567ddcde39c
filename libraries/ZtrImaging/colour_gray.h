// ColorToGray and GrayToColor: a three-channel image to one grey channel (of the input's depth or
// one the block names), and a grey image to a BGR image whose channels are the grey value scaled
// by one fraction each.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"

class CColorToGray : public ztr::oldsdk::IPLBlock<CColorToGray> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CColorToGray>(
            {.clsid = &CLSID_ColorToGray,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22036>,
             .description = "Converts a color image to gray scale."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CColorToGray, 1>{
                {ZtrParamDecl<CColorToGray>(0, "Depth", ZTRP_COMBO_PARAM, &CColorToGray::m_depth,
                                            ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Same as input", "1-bit unsigned", "8-bit unsigned",
                                        "16-bit unsigned">)
                     .OnlyOptions()}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ColorToGray", "Lab_Kelvora_Qarn.Quorrin.ColorToGray")

    // The output depth of a "Depth" index for an input of `inputDepth`.
    static int DepthOf(int index, int inputDepth);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_depth = 0;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};

class CGrayToColor : public ztr::oldsdk::IPLBlock<CGrayToColor> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CGrayToColor>;
        return ZtrDeclare<CGrayToColor>(
            {.clsid = &CLSID_GrayToColor,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22131>,
             .description = "Convert a grayscale image to a rgb image."},
            ZtrInputs<1>{{ImageInput("GRAYSCALE_IMAGE")}},
            ZtrOutputs<1>{{ImageOutput("RGB_IMAGE")}},
            // The bounds are the editor's: the block takes any fraction it is given.
            ZtrParams<CGrayToColor, 3>{
                {P(0, "FractR", ZTRP_DOUBLE_PARAM, &CGrayToColor::m_red, kDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(1, "FractG", ZTRP_DOUBLE_PARAM, &CGrayToColor::m_green, kDesignRun)
                     .Min(0.0)
                     .Max(1.0),
                 P(2, "FractB", ZTRP_DOUBLE_PARAM, &CGrayToColor::m_blue, kDesignRun)
                     .Min(0.0)
                     .Max(1.0)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("GrayToColor", "Kelvora.Quorrin.GrayToColor")

    // The block's Start is a plain S_OK: the image operations' error handling installed when the
    // block was made is the one that stays.
    STDMETHOD(Start)() override { return S_OK; }
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    // Set from the editor while the block runs: read under the parameter lock.
    double m_red = 1.0;
    double m_green = 1.0;
    double m_blue = 1.0;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
