// Extract: the sub-image of a given size at a given position of the input image. The position
// counts from the top left of the image as it is seen; the region is set in memory rows.
#include "extras_block.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "subimage_limits.h"
#include "zontara/sdk/pin_locks.h"

namespace {

using ztr::extras::Clamp;

enum Param { kWidth = 0, kHeight = 1, kX = 2, kY = 3 };

class CExtractImage : public CZtrDeclaredBlock<CExtractImage, IPLBlock> {
public:
    using Self = CExtractImage;

    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<Self>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasExtract,
                        .name = "Extract",
                        .company = "KELVORA_QARN",
                        .version = "2.2.2",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22106>,
                        .description = "Extract a sub-image from the input image"}),
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<Self, 4>{
                {ZtrParamDecl<Self>{kWidth, "Width", ZTRP_INTEGER_PARAM, &Self::m_width,
                                    ZTRP_DESIGNTIME_FLAG}
                     .Unit("pixels")
                     .Min(1),
                 ZtrParamDecl<Self>{kHeight, "Height", ZTRP_INTEGER_PARAM, &Self::m_height,
                                    ZTRP_DESIGNTIME_FLAG}
                     .Unit("pixels")
                     .Min(1),
                 ZtrParamDecl<Self>{kX, "X", ZTRP_INTEGER_PARAM, &Self::m_x, kDesignRun}
                     .Unit("pixels")
                     .Min(0),
                 ZtrParamDecl<Self>{kY, "Y", ZTRP_INTEGER_PARAM, &Self::m_y, kDesignRun}
                     .Unit("pixels")
                     .Min(0)}});
    }

    explicit CExtractImage(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }
    ~CExtractImage() override { DeleteRegion(); }

    // A new position moves the region at once. It is held inside the image: the editor keeps it
    // below the maxima, but a value from a link into the parameter is not bounded by the editor.
    HRESULT OnParamChanged(int ID) {
        if ((ID == kX || ID == kY) && m_roi != nullptr) {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            m_x = Clamp(m_x, 0, m_maxX);
            m_y = Clamp(m_y, 0, m_maxY);
            PlaceRegion();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;
    STDMETHOD(Done)() override;

private:
    // Under the parameter lock: the region's offsets from X and Y.
    void PlaceRegion() {
        m_roi->xOffset = m_x;
        m_roi->yOffset = m_flipped ? m_maxY - m_y : m_y;
    }
    void DeleteRegion() {
        if (m_roi != nullptr) {
            iplDeleteROI(m_roi);
            m_roi = nullptr;
        }
    }

    int m_width = 1;
    int m_height = 1;
    int m_x = 0;
    int m_y = 0;
    int m_maxX = 0;
    int m_maxY = 0;
    bool m_flipped = false;
    IplROI* m_roi = nullptr;
};

STDMETHODIMP CExtractImage::Init() {
    CIplErrorCheck check(this);
    DeleteRegion();
    ZTR_IMAGE_INIT_DATA source{};
    if (!ztr::extras::ReadImageFormat(this, 0, &source)) {
        return E_FAIL;
    }
    ZTR_IMAGE_INIT_DATA format = source;
    int width = 1;
    int height = 1;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        width = m_width;
        height = m_height;
    }
    format.iWidth = width < source.iWidth ? width : source.iWidth;
    format.iHeight = height < source.iHeight ? height : source.iHeight;
    if (format.iWidth != width || format.iHeight != height) {
        PrintWarning(
            "The specified dimensions where bigger than the input image. The maximum available "
            "will be used instead!\n");
    }
    if (!ztr::extras::DeclareImageOutput(this, 0, format)) {
        return E_FAIL;
    }
    const int maxX = source.iWidth - format.iWidth;
    const int maxY = source.iHeight - format.iHeight;
    int x = 0;
    int y = 0;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        x = m_x;
        y = m_y;
    }
    x = ztr::extras::LimitParam(this, kX, x, maxX);
    y = ztr::extras::LimitParam(this, kY, y, maxY);
    ztr::sdk::CParamLockGuard lock(ParamLock());
    m_x = x;
    m_y = y;
    m_maxX = maxX;
    m_maxY = maxY;
    m_flipped = source.bFlipped != 0;
    m_roi = iplCreateROI(0, 0, 0, format.iWidth, format.iHeight);
    if (m_roi == nullptr) {
        return E_FAIL;
    }
    PlaceRegion();
    return S_OK;
}

STDMETHODIMP CExtractImage::Execute(DWORD, DWORD) {
    CIplErrorCheck check(this);
    CZtrOutputLock outLock(this);
    CZtrInputLock inLock(this);
    IplImage* source = ztr::extras::IplOf(inLock.Lock<IDTImage>(0));
    IplImage* output = ztr::extras::IplOf(outLock.Lock<IDTImage>(0));
    if (source == nullptr || output == nullptr || m_roi == nullptr) {
        return E_FAIL;
    }
    IplROI region{};
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        region = *m_roi;
    }
    CIplRoiGuard guard(source);
    source->roi = &region;
    iplCopy(source, output);
    return S_OK;
}

STDMETHODIMP CExtractImage::Done() {
    CIplErrorCheck check(this);
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        DeleteRegion();
    }
    ztr::extras::UnlimitParam(this, kX);
    ztr::extras::UnlimitParam(this, kY);
    return S_OK;
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasExtract, CExtractImage);
