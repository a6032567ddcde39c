// Transpose: a width x height image out as a height x width image, the pixel at column x, row y
// moved to column y, row x.
#include <utility>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "media/ipl_transpose.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

class CTranspose : public CZtrDeclaredBlock<CTranspose, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CTranspose>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasTranspose,
                        .name = "Transpose",
                        .company = "KELVORA_QARN",
                        .version = "1.0",
                        .libraries = "Imaging.Conversion",
                        .icons = ZtrIcons<28013>,
                        .description = "Transpose the input image, that is, given an Width x "
                                       "Height image as input, the output is a Height x Width "
                                       "image."}),
            ZtrInputs<1>{{ImageInput("Source image")}},
            ZtrOutputs<1>{{ImageOutput("Destination image")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "CTranspose::Init -- Failed to access the initialization data of the input "
                "images\n");
            return E_FAIL;
        }
        std::swap(format.iWidth, format.iHeight);
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    // One call of the image library for the whole frame rather than two a pixel: the same move,
    // at the speed of a frame-rate stream.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrPinLocks<IDTImage, IDTImage> pins(this);
        IplImage* source = IplOf(pins.Input());
        IplImage* destination = IplOf(pins.Out());
        if (!pins.Held() || source == nullptr || destination == nullptr) {
            return E_FAIL;
        }
        iplTranspose(source, destination);
        return S_OK;
    }
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasTranspose, ztr::extras::CTranspose);
