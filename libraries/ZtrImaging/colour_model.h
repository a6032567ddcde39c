// ColorModel: a three-channel image into another colour model. Either side of a conversion is BGR
// or RGB; between those two the channels are swapped one by one (channel 1 to 3, 2 to 2, 3 to 1)
// when the models differ and copied when they are the same. "Same as input" copies any image
// unchanged, whatever its model, depth or channel count.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"
#include "media/ipl_blocks/channel_regions.h"

class CColorConvert : public ztr::oldsdk::IPLBlock<CColorConvert> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CColorConvert>(
            {.clsid = &CLSID_ColorConvert,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22059>,
             .description = "Performs a color model conversion."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CColorConvert, 1>{
                {ZtrParamDecl<CColorConvert>(0, "Destination color model", ZTRP_COMBO_PARAM,
                                             &CColorConvert::m_model, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Same as input", "BGR", "RGB", "HSV", "HLS", "LUV", "XYZ",
                                        "YCr", "YUV">)
                     .OnlyOptions()}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ColorModel", "Lab_Kelvora_Qarn.Quorrin.ColorModel")

    using Routine = void (*)(IplImage* src, IplImage* dst);

    // The destination model of a "Destination color model" index (index 0: `source`).
    static ZTR_IMAGE_COLOR_MODEL DestinationOf(int index, ZTR_IMAGE_COLOR_MODEL source);
    // The image operation from `source` to `destination`, NULL for a pair that has none; *swap
    // tells a BGR/RGB pair of different models, whose channels are swapped instead.
    static Routine RoutineFor(ZTR_IMAGE_COLOR_MODEL source, ZTR_IMAGE_COLOR_MODEL destination,
                              bool* swap);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // Why the input cannot be converted to the destination; NULL when it can.
    const char* RefusalFor(const ZTR_IMAGE_INIT_DATA& input) const;

    // Design time only: Init to Done read it without a lock.
    int m_model = 0;
    ZTR_IMAGE_COLOR_MODEL m_source = ZTR_IMAGE_UNDEFINED;
    ZTR_IMAGE_COLOR_MODEL m_destination = ZTR_IMAGE_UNDEFINED;
    Routine m_routine = nullptr;
    bool m_swap = false;
    ztr::iplblocks::CChannelRegions<3> m_channels;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
