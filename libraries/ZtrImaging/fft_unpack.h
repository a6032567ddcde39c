// Real and Imaginary: the real, respectively the imaginary, parts of a packed spectrum's rows into
// an image of W / 2 + 1 columns. Columns 0 and W / 2 (the terms whose imaginary part the packing
// does not hold in the row) are copied unchanged by both.
#pragma once

#include <vector>

#include "image_pass.h"
#include "imaging_block.h"

namespace ztr::imaging {

enum class PackedPart { Real, Imaginary };

// The output width of an input `width` wide (a width of 0 or less unchanged).
int UnpackedWidth(int width);
// The source column of output column x of an output w wide.
int UnpackSourceColumn(PackedPart part, int x, int w);

}  // namespace ztr::imaging

template <ztr::imaging::PackedPart Part>
class CUnpackPart : public ztr::oldsdk::IPLBlock<CUnpackPart<Part>> {
public:
    static constexpr bool kReal = Part == ztr::imaging::PackedPart::Real;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        if constexpr (kReal) {
            return ZtrDeclare<CUnpackPart>(
                {.clsid = &CLSID_Real,
                 .version = "2.2",
                 .libraries = "Imaging.Frequency",
                 .icons = ZtrIcons<22104>,
                 .description = "Extract the real part of a complex image."},
                ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}});
        } else {
            return ZtrDeclare<CUnpackPart>(
                {.clsid = &CLSID_Imaginary,
                 .version = "2.2",
                 .libraries = "Imaging.Frequency",
                 .icons = ZtrIcons<22105>,
                 .description = "Extract the imaginary part of a complex image."},
                ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}});
        }
    }
    static constexpr ZtrOldComponentTexts ComponentTexts() {
        if constexpr (kReal)
            return {"ZontaraBlock Real", "Lab_Kelvora_Qarn.Quorrin.Real.1",
                    "Lab_Kelvora_Qarn.Quorrin.Real"};
        else
            return {"ZontaraBlock Imaginary", "Lab_Kelvora_Qarn.Quorrin.Imaginary.1",
                    "Lab_Kelvora_Qarn.Quorrin.Imaginary"};
    }

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // One pixel of any depth: 4 bytes a channel, and 4 to spare.
    std::vector<unsigned char> m_pixel;
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};

using CReal = CUnpackPart<ztr::imaging::PackedPart::Real>;
using CImaginary = CUnpackPart<ztr::imaging::PackedPart::Imaginary>;

extern template class CUnpackPart<ztr::imaging::PackedPart::Real>;
extern template class CUnpackPart<ztr::imaging::PackedPart::Imaginary>;
