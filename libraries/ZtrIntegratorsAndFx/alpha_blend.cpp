// AlphaBlend: the foreground composited through the mask onto the background, into the
// foreground-sized area whose top-left corner is at ("X Shift", "Y Shift").
#include <algorithm>

#include "fx_block.h"
#include "media/ipl_blocks/ipl_error_check.h"

namespace ztr::fx {
namespace {

enum { kForeground, kMask, kBackground };
enum { kMode, kXShift, kYShift };

class CAlphaBlend : public CZtrDeclaredBlock<CAlphaBlend> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAlphaBlend>(
            FxMeta({.clsid = &CLSID_FxAlphaBlend,
                    .name = "AlphaBlend",
                    .company = "Qarn_Kelvora",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22008>,
                    .description = "Alpha Blending"}),
            ZtrInputs<3>{{ImageInput("Foreground"), ImageInput("Mask"),
                          ImageInput("BackGround", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ImageOutput("OutImage")}},
            ZtrParams<CAlphaBlend, 3>{
                {ZtrParamDecl<CAlphaBlend>(kMode, "Blending_mode", ZTRP_COMBO_PARAM,
                                           &CAlphaBlend::m_mode, kDesignRun)
                     .Options(ZtrLabels<"OVER", "IN", "OUT", "ATOP", "XOR", "PLUS">)
                     .Unit("MU"),
                 ZtrParamDecl<CAlphaBlend>(kXShift, "X Shift", ZTRP_INTEGER_PARAM,
                                           &CAlphaBlend::m_xShift, kDesignRun)
                     .Unit("MU"),
                 ZtrParamDecl<CAlphaBlend>(kYShift, "Y Shift", ZTRP_INTEGER_PARAM,
                                           &CAlphaBlend::m_yShift, kDesignRun)
                     .Unit("MU")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA foreground{};
        ZTR_IMAGE_INIT_DATA mask{};
        ZTR_IMAGE_INIT_DATA background{};
        if (!ReadImageFormat(this, kForeground, &foreground) ||
            !ReadImageFormat(this, kMask, &mask) ||
            !ReadImageFormat(this, kBackground, &background) || foreground.iNumberOfChannels != 3 ||
            mask.iNumberOfChannels != 1 || background.iNumberOfChannels != 3) {
            PrintError("Error foreground image must have 3 channels, mask 1 and background 3");
            return E_FAIL;
        }
        DeclareImageOutput(this, 0, background);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<3> pass(this);
        if (!pass.Held()) {
            PrintError("CAlphaBlend::Execute -- Error ");
            return E_FAIL;
        }
        int mode = 0;
        int x = 0;
        int y = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            mode = m_mode;
            x = m_xShift;
            y = m_yShift;
        }
        IplImage* foreground = pass.In(kForeground);
        IplImage* mask = pass.In(kMask);
        IplImage* background = pass.In(kBackground);
        IplImage* output = pass.Out();
        iplCopy(background, output);

        // The part of the foreground that lands on the background: a shift to the left or above
        // takes the foreground's far part, one past an edge leaves the background alone.
        const int width = std::min(foreground->width, mask->width);
        const int height = std::min(foreground->height, mask->height);
        const int left = std::max(x, 0);
        const int top = std::max(y, 0);
        const int right = std::min(x + width, std::min(background->width, output->width));
        const int bottom = std::min(y + height, std::min(background->height, output->height));
        if (right <= left || bottom <= top) {
            return S_OK;
        }
        IplROI source{0, left - x, top - y, right - left, bottom - top};
        IplROI target{0, left, top, right - left, bottom - top};
        CIplRoiGuard foregroundGuard(foreground);
        CIplRoiGuard maskGuard(mask);
        CIplRoiGuard backgroundGuard(background);
        CIplRoiGuard outputGuard(output);
        foreground->roi = &source;
        mask->roi = &source;
        background->roi = &target;
        output->roi = &target;
        iplAlphaComposite(foreground, background, output, mode, mask, nullptr, nullptr, FALSE,
                          FALSE);
        return S_OK;
    }

private:
    int m_mode = 0;
    int m_xShift = 0;
    int m_yShift = 0;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxAlphaBlend, ztr::fx::CAlphaBlend);
