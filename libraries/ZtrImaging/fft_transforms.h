// RealFFT and ComplexFFT: a two-dimensional Fourier transform of the input image into a new image,
// forward into the packed spectrum or inverse back from it, by the image layer's iplRealFft2D and
// iplCcsFft2D. The two blocks differ only in the operation they call, their identity and face.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"

namespace ztr::imaging {

enum class FftKind { Real, Complex };

// The flags word handed to the image layer for a "Type of transformation" index and the
// "Use float kernel" choice.
int FftFlagsOf(int transformation, bool floatKernel);
// The output depth of a "destination depth" index for an input of `inputDepth`.
int FftDepthOf(int index, int inputDepth);

}  // namespace ztr::imaging

template <ztr::imaging::FftKind Kind>
class CImageFft : public ztr::oldsdk::IPLBlock<CImageFft<Kind>> {
public:
    static constexpr bool kComplex = Kind == ztr::imaging::FftKind::Complex;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CImageFft>;
        const auto params = ZtrParams<CImageFft, 3>{
            {P(0, "destination depth", ZTRP_COMBO_PARAM,
               ZtrAccessors<&CImageFft::Depth, &CImageFft::SetDepth>{}, ZTRP_DESIGNTIME_FLAG)
                 .Options(
                     ZtrLabels<"Same as input", "8 bit unsigned", "16 bit unsigned", "32 bit float",
                               "8 bit signed", "16 bit signed", "32 bit signed">),
             P(1, "Type of transformation", ZTRP_COMBO_PARAM,
               ZtrAccessors<&CImageFft::Transformation, &CImageFft::SetTransformation>{},
               kDesignRun)
                 .Options(ZtrLabels<"Forward", "Inverse", "Inverse no scale">),
             P(2, "Use float kernel", ZTRP_BOOLEAN_PARAM,
               ZtrAccessors<&CImageFft::FloatKernel, &CImageFft::SetFloatKernel>{}, kDesignRun)}};
        if constexpr (kComplex) {
            return ZtrDeclare<CImageFft>(
                {.clsid = &CLSID_ComplexFFT,
                 .version = "2.2",
                 .libraries = "Imaging.Frequency",
                 .icons = ZtrIcons<22102>,
                 .description = "Performs a Fast Fourier Transform of the input image, giving a "
                                "Complex-Pixel image as the result."},
                ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
                params);
        } else {
            return ZtrDeclare<CImageFft>(
                {.clsid = &CLSID_RealFFT,
                 .version = "2.2",
                 .libraries = "Imaging.Frequency",
                 .icons = ZtrIcons<22118>,
                 .description = "Performs a Fast Fourier Transform of the input image, giving its "
                                "real part as the result."},
                ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
                params);
        }
    }
    static constexpr ZtrOldComponentTexts ComponentTexts() {
        if constexpr (kComplex)
            return {"ZontaraBlock ComplexFFT", "Lab_Kelvora_Qarn.Quorrin.ComplexFFT.1",
                    "Lab_Kelvora_Qarn.Quorrin.ComplexFFT"};
        else
            return {"ZontaraBlock RealFFT", "Lab_Kelvora_Qarn.Quorrin.RealFFT.1",
                    "Lab_Kelvora_Qarn.Quorrin.RealFFT"};
    }

    int Depth() const { return m_depth.load(); }
    HRESULT SetDepth(int index);
    int Transformation() const { return m_transformation.load(); }
    // Takes effect at the next frame: the flags word follows at once.
    HRESULT SetTransformation(int index);
    bool FloatKernel() const { return m_floatKernel.load(); }
    HRESULT SetFloatKernel(bool floatKernel);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    void RebuildFlags();

    std::atomic<int> m_depth{0};
    std::atomic<int> m_transformation{0};
    std::atomic<bool> m_floatKernel{false};
    std::atomic<int> m_flags{ztr::imaging::FftFlagsOf(0, false)};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};

using CRealFFT = CImageFft<ztr::imaging::FftKind::Real>;
using CComplexFFT = CImageFft<ztr::imaging::FftKind::Complex>;

extern template class CImageFft<ztr::imaging::FftKind::Real>;
extern template class CImageFft<ztr::imaging::FftKind::Complex>;
