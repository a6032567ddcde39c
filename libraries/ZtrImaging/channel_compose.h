// ComposeChannels: three one-channel images (A, B, C) into the channels 1, 2 and 3 of one image,
// marked with the colour model the block names. The sources must agree in depth, pixel order and
// origin; their sizes are not compared (the copy covers what each has in common with the output).
#pragma once

#include "image_pass.h"
#include "imaging_block.h"
#include "media/ipl_blocks/channel_regions.h"

class CImageComposeChannels : public ztr::oldsdk::IPLBlock<CImageComposeChannels> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CImageComposeChannels>(
            {.clsid = &CLSID_ImageComposeChannels,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22058>,
             .description = "Builds a color image from 3 monochrome images."},
            // Only A's format makes the output; B and C need only be there to run.
            ZtrInputs<3>{{ImageInput("srcImage A"),
                          ImageInput("srcImage B", ZTRIF_REQUIRED_EXECUTION),
                          ImageInput("srcImage C", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CImageComposeChannels, 1>{
                {ZtrParamDecl<CImageComposeChannels>(0, "Color model", ZTRP_COMBO_PARAM,
                                                     &CImageComposeChannels::m_model,
                                                     ZTRP_DESIGNTIME_FLAG)
                     .Options(
                         ZtrLabels<"BGR", "RGB", "HSV", "HLS", "LUV", "XYZ", "YCC", "CCr", "YUV">)
                     .OnlyOptions()}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ComposeChannels", "Lab_Kelvora_Qarn.Quorrin.ComposeChannels")

    // The colour model of a "Color model" index.
    static ZTR_IMAGE_COLOR_MODEL ModelOf(int index);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    static constexpr int kSources = 3;

    int m_model = 0;
    ztr::iplblocks::CChannelRegions<3> m_channels;

    // What Check read of each source: the format the sources keep while the patch runs.
    ZTR_IMAGE_INIT_DATA m_sourceFormats[kSources]{};
    ztr::imaging::CFormatWatch m_sourceWatches[kSources];
    ztr::imaging::CImageOutputRecord m_output;
    // The output's, which is the block's own.
    ztr::imaging::CFormatWatch m_formatWatch;
};
