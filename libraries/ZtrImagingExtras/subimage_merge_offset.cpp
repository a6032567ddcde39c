// MergeOffset: the second image copied into the first, in place, with its top-left corner at a
// position of the first (counted from the top left of the image as it is seen); only what lies
// inside both images is copied.
#include <algorithm>

#include "extras_block.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "subimage_limits.h"
#include "zontara/sdk/pin_locks.h"

namespace {

enum Param { kX = 0, kY = 1 };

class CMergeOffset : public CZtrDeclaredBlock<CMergeOffset, IPLBlock> {
public:
    using Self = CMergeOffset;

    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<Self>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasMergeOffset,
                        .name = "MergeOffset",
                        .company = "QARN_KELVORA",
                        .version = "2.2.1",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22128>,
                        .description = "Places the second input image inside the first image, at "
                                       "the specified position."}),
            ZtrInputs<2>{
                {ImageInput("bgndImage"), ImageInput("offsImage", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{InPlaceOutput("dstImage", IID_IDTImage)}},
            ZtrParams<Self, 2>{
                {ZtrParamDecl<Self>{kX, "X", ZTRP_INTEGER_PARAM, &Self::m_x, kDesignRun}
                     .Unit("pixels")
                     .Min(0),
                 ZtrParamDecl<Self>{kY, "Y", ZTRP_INTEGER_PARAM, &Self::m_y, kDesignRun}
                     .Unit("pixels")
                     .Min(0)}});
    }

    explicit CMergeOffset(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }
    ~CMergeOffset() override { DeleteRegions(); }

    HRESULT OnParamChanged(int ID) {
        if ((ID == kX || ID == kY) && m_initialised && m_checked) {
            return ComputeRegions() ? S_OK : E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA background{};
        if (!ztr::extras::ReadImageFormat(this, 0, &background)) {
            return E_FAIL;
        }
        m_background = background;
        m_initialised = true;
        return S_OK;
    }

    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            DeleteRegions();
        }
        m_initialised = false;
        m_checked = false;
        ztr::extras::UnlimitParam(this, kX);
        ztr::extras::UnlimitParam(this, kY);
        return S_OK;
    }

private:
    bool ComputeRegions();
    // Under the parameter lock.
    void DeleteRegions() {
        if (m_backgroundRoi != nullptr) {
            iplDeleteROI(m_backgroundRoi);
        }
        if (m_offsetRoi != nullptr) {
            iplDeleteROI(m_offsetRoi);
        }
        m_backgroundRoi = nullptr;
        m_offsetRoi = nullptr;
    }

    int m_x = 0;
    int m_y = 0;
    ZTR_IMAGE_INIT_DATA m_background{};
    ZTR_IMAGE_INIT_DATA m_offset{};
    IplROI* m_backgroundRoi = nullptr;
    IplROI* m_offsetRoi = nullptr;
    bool m_initialised = false;
    bool m_checked = false;
};

STDMETHODIMP CMergeOffset::Check() {
    CIplErrorCheck check(this);
    ZTR_IMAGE_INIT_DATA background{};
    ZTR_IMAGE_INIT_DATA offset{};
    if (!ztr::extras::ReadImageFormat(this, 0, &background) ||
        !ztr::extras::ReadImageFormat(this, 1, &offset)) {
        return E_FAIL;
    }
    if (background.iDepth != offset.iDepth) {
        PrintError("The two images must have the same depth to merge them.\n");
        return E_FAIL;
    }
    if (background.iNumberOfChannels != offset.iNumberOfChannels) {
        PrintError("The two images must have the same number of channels to merge them.\n");
        return E_FAIL;
    }
    if ((background.bPixelOrder != 0) != (offset.bPixelOrder != 0) ||
        (background.bFlipped != 0) != (offset.bFlipped != 0)) {
        PrintError("The two images must have the same pixel order to merge them.\n");
        return E_FAIL;
    }
    const int overlapWidth = offset.iWidth < background.iWidth ? offset.iWidth : background.iWidth;
    const int overlapHeight =
        offset.iHeight < background.iHeight ? offset.iHeight : background.iHeight;
    int x = 0;
    int y = 0;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        x = m_x;
        y = m_y;
    }
    x = ztr::extras::LimitParam(this, kX, x, background.iWidth - overlapWidth);
    y = ztr::extras::LimitParam(this, kY, y, background.iHeight - overlapHeight);
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        m_x = x;
        m_y = y;
        m_background = background;
        m_offset = offset;
    }
    m_checked = true;
    return ComputeRegions() ? S_OK : E_FAIL;
}

// The two regions of one size: the part of the offset image that lies inside the background at
// (X, Y) as the images are seen, in memory rows of each. (Regions of the overlap size taken from
// the bottom of a taller bottom-first offset image would copy its lower lines instead of its
// upper ones.)
bool CMergeOffset::ComputeRegions() {
    ztr::sdk::CParamLockGuard lock(ParamLock());
    const int x = m_x;
    const int y = m_y;
    const ZTR_IMAGE_INIT_DATA& bg = m_background;
    const ZTR_IMAGE_INIT_DATA& off = m_offset;
    const int backgroundX = x > 0 ? x : 0;
    const int offsetX = x < 0 ? -x : 0;
    const int backgroundTop = y > 0 ? y : 0;
    const int offsetTop = y < 0 ? -y : 0;
    const int width = std::min(off.iWidth - offsetX, bg.iWidth - backgroundX);
    const int height = std::min(off.iHeight - offsetTop, bg.iHeight - backgroundTop);
    DeleteRegions();
    if (x >= bg.iWidth || y >= bg.iHeight || width <= 0 || height <= 0) {
        PrintMessage("With the specified offset the images are not overlapping.\n");
        return true;
    }
    const bool flipped = bg.bFlipped != 0;
    const int backgroundY = flipped ? bg.iHeight - backgroundTop - height : backgroundTop;
    const int offsetY = flipped ? off.iHeight - offsetTop - height : offsetTop;
    m_backgroundRoi = iplCreateROI(0, backgroundX, backgroundY, width, height);
    m_offsetRoi = iplCreateROI(0, offsetX, offsetY, width, height);
    if (m_backgroundRoi == nullptr || m_offsetRoi == nullptr) {
        DeleteRegions();
        PrintMessage("Failed to create ROI for offset operation.\n");
        return false;
    }
    return true;
}

STDMETHODIMP CMergeOffset::Execute(DWORD, DWORD) {
    CIplErrorCheck check(this);
    CZtrOutputLock outLock(this);
    CZtrInputLock inLock(this);
    IplImage* offset = ztr::extras::IplOf(inLock.Lock<IDTImage>(1));
    IplImage* background = ztr::extras::IplOf(outLock.Lock<IDTImage>(0));
    if (offset == nullptr || background == nullptr) {
        return E_FAIL;
    }
    IplROI backgroundRegion{};
    IplROI offsetRegion{};
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        if (m_backgroundRoi == nullptr || m_offsetRoi == nullptr) {
            return S_OK;
        }
        backgroundRegion = *m_backgroundRoi;
        offsetRegion = *m_offsetRoi;
    }
    CIplRoiGuard backgroundGuard(background);
    CIplRoiGuard offsetGuard(offset);
    background->roi = &backgroundRegion;
    offset->roi = &offsetRegion;
    iplCopy(offset, background);
    return S_OK;
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasMergeOffset, CMergeOffset);
