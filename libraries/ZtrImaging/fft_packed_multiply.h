// PackedMultiply: the element-by-element product of two packed spectra (the spectrum of the two
// images' cyclic convolution) into a new image of input A's format.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"

class CPackedMultiply : public ztr::oldsdk::IPLBlock<CPackedMultiply> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CPackedMultiply>(
            {.clsid = &CLSID_PackedMultiply,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22103>,
             .description =
                 "Multiply the input, assumed to be in the RCPack format, the format for storing "
                 "the results of forward FFTs. Thus, this function multiplies the data in "
                 "frequency domain. (This corresponds to cyclic convolution in the original data "
                 "domain.)"},
            ZtrInputs<2>{{ImageInput("srcImage A"), ImageInput("srcImage B")}},
            ZtrOutputs<1>{{ImageOutput("dstImage")}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("PackedMultiply", "Lab_Kelvora_Qarn.Quorrin.PackedMultiply")

    // Needs image A's format only: B may be connected later.
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    // B's format when Init could read it; without it B's image is taken as it comes (the image
    // layer refuses one of another size).
    bool m_knowsFormatB = false;
    ZTR_IMAGE_INIT_DATA m_formatB{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
