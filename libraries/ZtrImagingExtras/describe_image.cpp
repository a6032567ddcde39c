// GetDescription: one field of the input image's format as an integer scalar. The image itself is
// never locked: the format is read from the input's init data at Check.
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CImageDescription : public CZtrDeclaredBlock<CImageDescription, IPLBlock> {
public:
    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<CImageDescription>(
            ExtrasMeta(
                {.clsid = &CLSID_ImagingExtrasGetDescription,
                 .name = "GetDescription",
                 .company = "KELVORA_QARN",
                 .version = "2.2.1",
                 .libraries = "Imaging",
                 .icons = ZtrIcons<28000>,
                 .description =
                     "Provides as output the description of the specified characteristic (Field "
                     "param) of the input image.\nWidth - the output is the width, in pixels, of "
                     "the image;\nHeight - the output is the height, in pixels, of the "
                     "image;\nDepth - the output is the depth of each color channel (see Depth "
                     "Map);\nNumber of channels - the output is the number of color channels of "
                     "the image;\nColor model - the output is the color model of the image (see "
                     "Color Model Map);\nAlpha channel - 1 if the input image has an alpha "
                     "channel, 0 otherwise;\nFlipped - 1 if the image is flipped, 0 "
                     "otherwise;\nPixel ordered - 1 if the image is in pixel order "
                     "(RGBRGBRGB...), 0 otherwise (RRR...GGG...BBB...);\nQuad word aligned - 1 "
                     "if the image is aligned on a quad word, 0 otherwise;\n\nDepth Map:\n1-single "
                     "bit\n8-8 bit unsigned\n16-16 bit unsigned\n32-32 bit "
                     "float\n-2147483640-8 bit signed\n-2147483632-16 bit signed\n-2147483616-32 "
                     "bit signed\nColor Model "
                     "Map:\n0-BGR\n1-RGB\n2-GRAY\n3-HSV\n4-HLS\n5-XYZ\n6-YUV\n7-YCr\n8-YCC\n9-"
                     "LUV\n10-Undefined"}),
            ZtrInputs<1>{{ImageInput("Image", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ScalarOutput("Description")}},
            ZtrParams<CImageDescription, 1>{
                {ZtrParamDecl<CImageDescription>{0, "Field", ZTRP_COMBO_PARAM,
                                                 &CImageDescription::m_field, kDesignRun}
                     .Options(ZtrLabels<"Width", "Height", "Depth", "Number of channels",
                                        "Color model", "Alpha channel", "Flipped", "Pixel ordered",
                                        "Quad word aligned">)}});
    }

    explicit CImageDescription(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            m_value = FieldValue();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        DeclareScalarOutput(this, 0, false);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA format{};
        if (!ztr::extras::ReadImageFormat(this, 0, &format)) {
            PrintSevereError("Cannot get pointer to input init data\n");
            return E_FAIL;
        }
        ztr::sdk::CParamLockGuard lock(ParamLock());
        m_format = format;
        m_value = FieldValue();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int value = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            value = m_value;
        }
        CZtrOutputLock out(this);
        auto* scalar = out.Lock<IDTScalar>(0);
        if (scalar == nullptr) {
            return E_FAIL;
        }
        scalar->SetIntValue(value);
        return S_OK;
    }

private:
    // Under the parameter lock.
    int FieldValue() const {
        const int fields[] = {m_format.iWidth,
                              m_format.iHeight,
                              m_format.iDepth,
                              m_format.iNumberOfChannels,
                              static_cast<int>(m_format.eColorModel),
                              m_format.bAlphaChannel,
                              m_format.bFlipped,
                              m_format.bPixelOrder,
                              m_format.bAlignQuadWord};
        return m_field >= 0 && m_field < 9 ? fields[m_field] : -1;
    }

    int m_field = 0;
    int m_value = 0;
    ZTR_IMAGE_INIT_DATA m_format{};
};

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasGetDescription, CImageDescription);
