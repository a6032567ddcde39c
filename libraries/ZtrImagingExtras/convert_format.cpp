// Convert: an image in another depth, data ordering and origin. Conversions from 1-bit and from
// float images pass through intermediate images (grey levels 0 and 255; the float range 0 to 1
// spread over the integer range), and a conversion to float through a 32-bit signed one that is
// scaled back onto 0 to 1.
#include "extras_block.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/private_datatype.h"

namespace {

using ztr::extras::IplOf;

enum Depth { kSameDepth, kOneBit, k8u, k16u, k32f, k8s, k16s, k32s };
enum Ordering { kSameOrdering, kPixelOrder, kPlaneOrder };
enum Origin { kSameOrigin, kTopLeft, kBottomLeft };

bool SameLayout(const IplImage& a, const IplImage& b) {
    return a.depth == b.depth && a.nChannels == b.nChannels && a.dataOrder == b.dataOrder &&
           a.width == b.width && a.height == b.height && a.roi == nullptr && b.roi == nullptr &&
           a.maskROI == nullptr;
}

// An image object of the block's own, with the IplImage it answers.
struct CIntermediate {
    IDTImage* object = nullptr;
    IplImage* image = nullptr;

    void Release() {
        if (object != nullptr) {
            object->Done();
            ZtrReleaseDatatype(object);
        }
        object = nullptr;
        image = nullptr;
    }
};

class CConvert : public CZtrDeclaredBlock<CConvert, IPLBlock> {
public:
    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<CConvert>(
            ExtrasMeta(
                {.clsid = &CLSID_ImagingExtrasConvert,
                 .name = "Convert",
                 .company = "KELVORA_QARN",
                 .version = "2.2.1",
                 .libraries = "Imaging.Conversion",
                 .icons = ZtrIcons<22008>,
                 .description =
                     "Convert the format of the input image, to the one specified by means of "
                     "the parameters.\n'Destination depth' specifies the depth (bits per pixel "
                     "[per channel]) of the output image. Note that signed images are not "
                     "accepted as input by most blocks.\n'Destination data ordering' specifies "
                     "the way pixels of multichannel images are arranged in memory. In plane "
                     "order all the pixels of the first channel come before the pixels of the "
                     "second channel, and so on. In pixel order the corresponding pixels of "
                     "different channels are arranged sequentially in memory.\n'Destination "
                     "origin' specifies whether the first pixel in memory corresponds to the "
                     "top left or to the bottom left pixel of the visualized image."}),
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CConvert, 3>{
                {ZtrParamDecl<CConvert>{0, "destination depth", ZTRP_COMBO_PARAM,
                                        &CConvert::m_depth, ZTRP_DESIGNTIME_FLAG}
                     .Options(ZtrLabels<"Same as input", "1 bit", "8 bit unsigned",
                                        "16 bit unsigned", "32 bit float", "8 bit signed",
                                        "16 bit signed", "32 bit signed">)
                     .OnlyOptions(),
                 ZtrParamDecl<CConvert>{1, "destination data ordering", ZTRP_COMBO_PARAM,
                                        &CConvert::m_ordering, ZTRP_DESIGNTIME_FLAG}
                     .Options(ZtrLabels<"Same as input", "Pixel order (RGBRGBRGB)",
                                        "Plane order (RRR..GGG..BBB..)">)
                     .OnlyOptions(),
                 ZtrParamDecl<CConvert>{2, "destination origin", ZTRP_COMBO_PARAM,
                                        &CConvert::m_origin, ZTRP_DESIGNTIME_FLAG}
                     .Options(ZtrLabels<"Same as input", "Top left", "Bottom left">)
                     .OnlyOptions()}});
    }

    explicit CConvert(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }
    ~CConvert() override { ReleaseIntermediates(); }

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;
    STDMETHOD(Done)() override;

private:
    // Creates and initialises `into` with `format`; reports `what` on failure.
    bool MakeIntermediate(CIntermediate& into, const ZTR_IMAGE_INIT_DATA& format, const char* what);
    void ReleaseIntermediates() {
        m_toFloat.Release();
        m_fromFloat.Release();
        m_fromBitonal.Release();
        m_isToFloat = m_isFromFloat = m_isFromBitonal = false;
    }

    int m_depth = kSameDepth;
    int m_ordering = kSameOrdering;
    int m_origin = kSameOrigin;
    bool m_isToFloat = false;
    bool m_isFromFloat = false;
    bool m_isFromBitonal = false;
    // The layer copies memory rows as they lie: a change of origin is a flip of the rows.
    bool m_flipRows = false;
    CIntermediate m_toFloat;
    CIntermediate m_fromFloat;
    CIntermediate m_fromBitonal;
};

bool CConvert::MakeIntermediate(CIntermediate& into, const ZTR_IMAGE_INIT_DATA& format,
                                const char* what) {
    into.object = static_cast<IDTImage*>(ZtrCreateDatatype(&CLSID_DTImage, &IID_IDTImage));
    if (into.object == nullptr) {
        PrintError("Cannot create an image instance for the conversion %s\n", what);
        return false;
    }
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    if (FAILED(into.object->Init(bytes))) {
        PrintError("Cannot initialize the image instance for the conversion %s\n", what);
        return false;
    }
    into.image = IplOf(into.object);
    return into.image != nullptr;
}

STDMETHODIMP CConvert::Init() {
    CIplErrorCheck check(this);
    ReleaseIntermediates();
    ZTR_IMAGE_INIT_DATA source{};
    if (!ztr::extras::ReadImageFormat(this, 0, &source)) {
        PrintSevereError("Cannot access input init data\n");
        return E_FAIL;
    }
    ZTR_IMAGE_INIT_DATA format = source;
    switch (m_depth) {
        case kOneBit:
            if (source.iNumberOfChannels != 1) {
                PrintSevereError(
                    "Source image must have a single channel to be converted to depth 1\n");
                return E_FAIL;
            }
            format.iDepth = IPL_DEPTH_1U;
            break;
        case k8u:
            format.iDepth = IPL_DEPTH_8U;
            break;
        case k16u:
            format.iDepth = IPL_DEPTH_16U;
            break;
        case k32f:
            m_isToFloat = true;
            break;
        case k8s:
            format.iDepth = IPL_DEPTH_8S;
            break;
        case k16s:
            format.iDepth = IPL_DEPTH_16S;
            break;
        case k32s:
            format.iDepth = IPL_DEPTH_32S;
            break;
        default:
            break;
    }
    if (m_ordering == kPixelOrder) {
        format.bPixelOrder = 1;
    } else if (m_ordering == kPlaneOrder) {
        format.bPixelOrder = 0;
    }
    if (m_origin == kTopLeft) {
        format.bFlipped = 0;
    } else if (m_origin == kBottomLeft) {
        format.bFlipped = 1;
    }
    if (m_isToFloat || format.iDepth == IPL_DEPTH_32F) {
        m_isToFloat = true;
        ZTR_IMAGE_INIT_DATA toFloat = format;
        if (toFloat.iDepth == IPL_DEPTH_32F) {
            toFloat.iDepth = IPL_DEPTH_32S;
        }
        if (!MakeIntermediate(m_toFloat, toFloat, "to the floating point format")) {
            return E_FAIL;
        }
        format.iDepth = IPL_DEPTH_32F;
    }
    if (!ztr::extras::DeclareImageOutput(this, 0, format)) {
        return E_FAIL;
    }
    m_flipRows = (source.bFlipped != 0) != (format.bFlipped != 0);
    if (source.iDepth == IPL_DEPTH_1U && format.iDepth != IPL_DEPTH_1U) {
        m_isFromBitonal = true;
        ZTR_IMAGE_INIT_DATA gray = format;
        gray.iDepth = IPL_DEPTH_8U;
        if (!MakeIntermediate(m_fromBitonal, gray, "from the bitonal format")) {
            return E_FAIL;
        }
    }
    if (source.iDepth == IPL_DEPTH_32F) {
        m_isFromFloat = true;
        ZTR_IMAGE_INIT_DATA spread = source;
        spread.iDepth = format.iDepth == IPL_DEPTH_32F ? IPL_DEPTH_32S : format.iDepth;
        if (!MakeIntermediate(m_fromFloat, spread, "from the floating point format")) {
            return E_FAIL;
        }
    }
    return S_OK;
}

STDMETHODIMP CConvert::Execute(DWORD, DWORD) {
    CIplErrorCheck check(this);
    CZtrOutputLock outLock(this);
    CZtrInputLock inLock(this);
    IplImage* source = IplOf(inLock.Lock<IDTImage>(0));
    IplImage* output = IplOf(outLock.Lock<IDTImage>(0));
    if (source == nullptr || output == nullptr) {
        return E_FAIL;
    }
    IplImage* current = source;
    if (m_isFromBitonal) {
        iplBitonalToGray(current, m_fromBitonal.image, 0, 255);
        current = m_fromBitonal.image;
    }
    if (m_isFromFloat) {
        iplScaleFP(current, m_fromFloat.image, 0.0f, 1.0f);
        current = m_fromFloat.image;
    }
    if (m_isToFloat) {
        // The to-float image differs from the current one in depth or data order, or it is the
        // same picture: then the copy into it is skipped.
        IplImage* scaled = current;
        if (!SameLayout(*current, *m_toFloat.image)) {
            iplConvert(current, m_toFloat.image);
            scaled = m_toFloat.image;
        }
        iplScaleFP(scaled, output, 0.0f, 1.0f);
    } else {
        iplConvert(current, output);
    }
    if (m_flipRows) {
        iplMirror(output, output, 0);
    }
    return S_OK;
}

STDMETHODIMP CConvert::Done() {
    CIplErrorCheck check(this);
    ReleaseIntermediates();
    return S_OK;
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasConvert, CConvert);
