// BitonalToGray: a one-bit image to grey levels of the depth the block names: a pixel whose bit is
// 0 takes "Zero scale", the others "One scale". The input's depth is not tested: the image
// operation refuses (and the error check reports) anything but a one-bit image.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"

class CBitonalToGray : public ztr::oldsdk::IPLBlock<CBitonalToGray> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CBitonalToGray>;
        return ZtrDeclare<CBitonalToGray>(
            {.clsid = &CLSID_BitonalToGray,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22038>,
             .description = "Converts a bitonal image into a grayscale image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CBitonalToGray, 3>{
                {P(0, "Destination depth", ZTRP_COMBO_PARAM, &CBitonalToGray::m_depth,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"8 bit unsigned", "16 bit unsigned", "8 bit signed",
                                        "16 bit signed">)
                     .OnlyOptions(),
                 P(1, "Zero scale", ZTRP_INTEGER_PARAM, &CBitonalToGray::m_zero, kDesignRun),
                 P(2, "One scale", ZTRP_INTEGER_PARAM, &CBitonalToGray::m_one, kDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("BitonalToGray", "Lab_Kelvora_Qarn.Quorrin.BitonalToGray")

    // The output depth of a "Destination depth" index.
    static int DepthOf(int index);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_depth = 0;
    // Set from the editor while the block runs.
    std::atomic<int> m_zero{0};
    std::atomic<int> m_one{255};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
