// CopyColouredMask: the white part of a black-and-white mask painted in ("Red", "Green", "Blue")
// fractions of full intensity over the destination image; elsewhere the destination shows. The
// output has the destination's colour model and the mask's origin: the operations walk memory
// rows, so a destination kept the other way up than the mask (a camera's bottom-up frames under a
// mask read from a picture file) is first turned over into the mask's row order.
#include <cstring>

#include "fx_block.h"
#include "media/ipl_image_utilities.h"

namespace ztr::fx {
namespace {

enum { kMask, kDest };
enum { kRed, kGreen, kBlue };

constexpr DWORD kColourFlags = kExportedDesignRun;

class CCopyColouredMask : public CZtrDeclaredBlock<CCopyColouredMask> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCopyColouredMask>(
            FxMeta({.clsid = &CLSID_FxCopyColouredMask,
                    .name = "CopyColouredMask",
                    .company = "Qarn_Kelvora",
                    .version = "1.0",
                    .libraries = "Unsupported.Imaging.Operations",
                    .icons = ZtrIcons<22003>,
                    .description = "Copies the bw image passed, colouring it according to the "
                                   "implicit mask in the image ;-)"}),
            // The destination is needed at initialisation too: the output takes its colour
            // model, so its producer is initialised first.
            ZtrInputs<2>{{ImageInput("SrcMask"), ImageInput("Dest")}},
            ZtrOutputs<1>{{ImageOutput("outputImage")}},
            ZtrParams<CCopyColouredMask, 3>{{Fraction(kRed, "Red", &CCopyColouredMask::m_red),
                                             Fraction(kGreen, "Green", &CCopyColouredMask::m_green),
                                             Fraction(kBlue, "Blue", &CCopyColouredMask::m_blue)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CCopyColouredMask() override { FreeImages(); }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!AcceptFormat(kMask, &format)) {
            return E_FAIL;
        }
        if (format.iNumberOfChannels != 1) {
            PrintError("::Init -- Just Single channel images");
            return E_FAIL;
        }
        // The output is the destination painted over, so it has the destination's colour model
        // (blue-green-red without a destination, which Check refuses).
        ZTR_IMAGE_INIT_DATA output = format;
        output.iNumberOfChannels = 3;
        ZTR_IMAGE_INIT_DATA destination{};
        output.eColorModel =
            ReadImageFormat(this, kDest, &destination) ? destination.eColorModel : ZTR_IMAGE_BGR;
        const int origin = OriginOf(format);
        FreeImages();
        if (destination.iNumberOfChannels != 0 &&
            !m_turned.Prepare(destination.iWidth, destination.iHeight, destination.iDepth,
                              destination.iNumberOfChannels, OriginOf(destination), origin)) {
            PrintError("::Init -- Not enough memory to turn Dest to the mask's origin");
            return E_FAIL;
        }
        m_colour = CreateIplImage(format.iWidth, format.iHeight, format.iDepth, 3, origin);
        // The colour goes into the channels in the output's order.
        if (m_colour != nullptr && output.eColorModel == ZTR_IMAGE_RGB) {
            std::memcpy(m_colour->channelSeq, "RGB", sizeof m_colour->channelSeq);
        }
        m_inverseColour = CreateIplImage(format.iWidth, format.iHeight, format.iDepth, 3, origin);
        m_inverseMask = CreateIplImage(format.iWidth, format.iHeight, format.iDepth, 1, origin);
        for (IplImage* image : {m_colour, m_inverseColour, m_inverseMask}) {
            if (image != nullptr) {
                iplSet(image, 0);
            }
        }
        DeclareImageOutput(this, 0, output);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!AcceptFormat(kDest, &format)) {
            return E_FAIL;
        }
        if (format.iNumberOfChannels != 3) {
            PrintError("::Init -- Dest must be 3 channels");
            return E_FAIL;
        }
        // The colour goes where the mask's pixels are, so the two must match pixel for pixel.
        ZTR_IMAGE_INIT_DATA mask{};
        if (ReadImageFormat(this, kMask, &mask) &&
            (mask.iWidth != format.iWidth || mask.iHeight != format.iHeight)) {
            PrintError(
                "::Init -- Dest must have the mask's size: the mask is %d x %d, Dest %d x %d",
                mask.iWidth, mask.iHeight, format.iWidth, format.iHeight);
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<2> pass(this);
        if (!pass.Held()) {
            PrintError("CTestImgBLock::Execute -- Error ");
            return E_FAIL;
        }
        if (m_colour == nullptr || m_inverseColour == nullptr || m_inverseMask == nullptr) {
            return E_FAIL;
        }
        double red = 0;
        double green = 0;
        double blue = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            red = m_red;
            green = m_green;
            blue = m_blue;
        }
        IplImage* mask = pass.In(kMask);
        IplImage* output = pass.Out();
        IplImage* destination = m_turned.InOrigin(pass.In(kDest), mask->origin);
        if (destination == nullptr) {
            return E_FAIL;
        }
        iplCopy(destination, output);
        iplGrayToColor(mask, m_colour, static_cast<float>(red), static_cast<float>(green),
                       static_cast<float>(blue));
        iplNot(mask, m_inverseMask);
        iplGrayToColor(m_inverseMask, m_inverseColour, 1.0F, 1.0F, 1.0F);
        iplAnd(output, m_inverseColour, output);
        iplAdd(output, m_colour, output);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        FreeImages();
        return S_OK;
    }

private:
    static constexpr ZtrParamDecl<CCopyColouredMask> Fraction(int ID, const char* name,
                                                              double CCopyColouredMask::*member) {
        return ZtrParamDecl<CCopyColouredMask>(ID, name, ZTRP_DOUBLE_PARAM, member, kColourFlags)
            .Min(0.0)
            .Max(1.0)
            .Unit("MU");
    }

    static int OriginOf(const ZTR_IMAGE_INIT_DATA& format) {
        return format.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL;
    }

    bool AcceptFormat(int ID, ZTR_IMAGE_INIT_DATA* format) {
        if (!ReadImageFormat(this, ID, format)) {
            PrintError("CTestImgBlock::Init -- An error occurred while getting the init data.\n");
            return false;
        }
        if (format->iDepth == IPL_DEPTH_32F) {
            PrintError("CTestImgBlock::Init -- Floating point images are not supported");
            return false;
        }
        return true;
    }

    void FreeImages() {
        m_turned.Free();
        for (IplImage** image : {&m_colour, &m_inverseColour, &m_inverseMask}) {
            if (*image != nullptr) {
                iplDeallocate(*image, IPL_IMAGE_ALL);
                *image = nullptr;
            }
        }
    }

    double m_red = 1.0;
    double m_green = 1.0;
    double m_blue = 1.0;
    IplImage* m_colour = nullptr;
    IplImage* m_inverseColour = nullptr;
    IplImage* m_inverseMask = nullptr;
    // Dest in the mask's row order, when the two origins differ.
    CRowOrderCopy m_turned;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxCopyColouredMask, ztr::fx::CCopyColouredMask);
