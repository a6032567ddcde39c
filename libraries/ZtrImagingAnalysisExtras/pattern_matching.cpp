// PatternMatching: how similar the pattern (input 1) is to the picture (input 0) at every place it
// fits, by one of the six comparisons of template matching. The comparison runs on memory rows, so
// a pattern kept the other way up than the picture (a picture file matched in a camera's
// bottom-up frames) is first turned over into the picture's row order; the match picture has the
// picture's origin.
#include <array>
#include <atomic>

#include "analysis_extras_block.h"
#include "media/ipl_image_utilities.h"
#include "media/ipl_matching.h"

namespace ztr::analysisextras {
namespace {

enum { kImage, kPattern };

// The combo's items in their order, and the comparison each names.
constexpr std::array<int, 6> kMethodOfItem = {IPL_TM_SQDIFF_NORMED, IPL_TM_CCORR_NORMED,
                                              IPL_TM_CCOEFF_NORMED, IPL_TM_SQDIFF,
                                              IPL_TM_CCORR,         IPL_TM_CCOEFF};

int MethodOfItem(int item) {
    return item >= 0 && item < 6 ? kMethodOfItem[static_cast<std::size_t>(item)]
                                 : IPL_TM_SQDIFF_NORMED;
}

int ItemOfMethod(int method) {
    for (std::size_t k = 0; k < kMethodOfItem.size(); ++k) {
        if (kMethodOfItem[k] == method) {
            return static_cast<int>(k);
        }
    }
    return 0;
}

class CPatternMatching : public CZtrDeclaredBlock<CPatternMatching, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CPatternMatching>(
            ExtrasMeta({.clsid = &CLSID_AnalysisExtrasPatternMatching,
                        .name = "PatternMatching",
                        .company = "QARN_KELVORA",
                        .version = "2.2.1",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22043>,
                        .description = "Computes the similarity between the input image (first "
                                       "input) and the pattern (second input)."}),
            ZtrInputs<2>{{ImageInput("Image"), ImageInput("Pattern")}},
            ZtrOutputs<1>{{ImageOutput("Match")}},
            ZtrParams<CPatternMatching, 1>{
                {ZtrParamDecl<CPatternMatching>(0, "Method", ZTRP_COMBO_PARAM,
                                                ZtrAccessors<&CPatternMatching::MethodItem,
                                                             &CPatternMatching::SetMethodItem>{},
                                                kDesignRun)
                     .Options(ZtrLabels<"Square diff (normed)", "Cross correlation (normed)",
                                        "Correlation coefficent (normed)", "Square diff",
                                        "Cross correlation", "Correlation coefficent">)}});
    }

    explicit CPatternMatching(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        // No execution mode is declared: the block is not active.
        SetExecutionFlags(0);
        SetSchedulerFlags(0);
    }

    int MethodItem() const { return ItemOfMethod(m_method.load()); }
    void SetMethodItem(int item) { m_method.store(MethodOfItem(item)); }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA image{};
        if (!ReadImageFormat(this, kImage, &image)) {
            PrintError("Failed to access init data of input image\n");
            return E_FAIL;
        }
        if (image.iNumberOfChannels != 1 ||
            (image.iDepth != IPL_DEPTH_8U && image.iDepth != IPL_DEPTH_8S)) {
            PrintError(
                "Input image must be monochrome, with 8 bits per pixel (signed or unsigned)\n");
            return E_FAIL;
        }
        ZTR_IMAGE_INIT_DATA pattern{};
        if (!ReadImageFormat(this, kPattern, &pattern) || pattern.iWidth > image.iWidth ||
            pattern.iHeight > image.iHeight) {
            PrintError("The pattern must be smaller or equal than the input image\n");
            return E_FAIL;
        }
        m_image = image;
        m_pattern = pattern;
        if (!m_turned.Prepare(pattern.iWidth, pattern.iHeight, pattern.iDepth,
                              pattern.iNumberOfChannels, OriginOf(pattern), OriginOf(image))) {
            PrintError("Not enough memory to turn the pattern to the input image's origin\n");
            return E_FAIL;
        }
        ZTR_IMAGE_INIT_DATA match = image;
        match.iWidth = image.iWidth - pattern.iWidth + 1;
        match.iHeight = image.iHeight - pattern.iHeight + 1;
        match.iDepth = IPL_DEPTH_32F;
        DeclareImageOutput(this, 0, match);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        CIplErrorCheck check(this);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        IplImage* image = IplOf(static_cast<IDTImage*>(LockInput(kImage)));
        if (image == nullptr) {
            PrintError("Failed to get a pointer to input image\n");
            UnlockInput(kImage);
            return E_FAIL;
        }
        IplImage* pattern = IplOf(static_cast<IDTImage*>(LockInput(kPattern)));
        if (pattern == nullptr) {
            PrintError("Failed to get a pointer to input pattern\n");
            UnlockInput(kPattern);
            UnlockInput(kImage);
            return E_FAIL;
        }
        IplImage* match = IplOf(static_cast<IDTImage*>(LockOutput(0)));
        if (match == nullptr) {
            PrintError("Failed to get a pointer to output image\n");
            UnlockOutput(0);
            UnlockInput(kPattern);
            UnlockInput(kImage);
            return E_FAIL;
        }
        // NULL only when the pattern's shape changed and no copy of it could be made.
        IplImage* turned = m_turned.InOrigin(pattern, image->origin);
        if (turned != nullptr) {
            iplMatchTemplate(image, turned, match, m_method.load());
        }
        UnlockOutput(0);
        UnlockInput(kPattern);
        UnlockInput(kImage);
        return turned != nullptr ? S_OK : E_FAIL;
    }

    STDMETHOD(Done)() override {
        m_turned.Free();
        return S_OK;
    }

private:
    static int OriginOf(const ZTR_IMAGE_INIT_DATA& format) {
        return format.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL;
    }

    std::atomic<int> m_method{IPL_TM_SQDIFF_NORMED};
    ZTR_IMAGE_INIT_DATA m_image{};
    ZTR_IMAGE_INIT_DATA m_pattern{};
    // The pattern in the picture's row order, when the two origins differ.
    CRowOrderCopy m_turned;
};

}  // namespace
}  // namespace ztr::analysisextras

ZTR_DECLARED_COMPONENT(AnalysisExtrasPatternMatching, ztr::analysisextras::CPatternMatching);
