// EnhancedBkgSub: the silhouette of what moves in front of a known background. A pixel is
// foreground where the live image differs from the background by more than a threshold that
// grows with the background's brightness there: the background's brightness is cut into
// "Num thresh levels" levels, and level k needs a difference above k x step, the step being
// ("Max Thresh" - "Min Thresh") / levels. Bright regions, whose noise is larger, thus need a
// larger difference than dark ones.
//
// The output has the live image's format; foreground pixels take the depth's highest value, the
// others 0. The three working images are made at the first frame and kept until Done.
#pragma once

#include <atomic>
#include <cstdint>

#include "image_pass.h"
#include "imaging_block.h"

class CEnhancedBkgSub : public ztr::oldsdk::IPLBlock<CEnhancedBkgSub> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CEnhancedBkgSub>;
        return ZtrDeclare<CEnhancedBkgSub>(
            {.clsid = &CLSID_CEnhancedBkgSub,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22134>,
             .description =
                 "Perform background subtraction and binarization, applying multiple thresholds."},
            // The background only has to be there: each live image meets the background that
            // input 1 holds at that moment.
            ZtrInputs<2>{
                {ImageInput("LiveImage"), ImageInput("BgndImage", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ImageOutput("SilhouetteImage")}},
            ZtrParams<CEnhancedBkgSub, 3>{{P(0, "Num thresh levels", ZTRP_INTEGER_PARAM,
                                             &CEnhancedBkgSub::m_levels, kExportedDesignRun),
                                           P(1, "Min Thresh", ZTRP_INTEGER_PARAM,
                                             &CEnhancedBkgSub::m_minThreshold, kDesignRun),
                                           P(2, "Max Thresh", ZTRP_INTEGER_PARAM,
                                             &CEnhancedBkgSub::m_maxThreshold, kDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("EnhancedBkgSub", "Qarn.Ottimization.BgndSubMultThresh")

    CEnhancedBkgSub() = default;
    ~CEnhancedBkgSub() override;

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

    // The threshold step of the parameters: (max - min) / levels, truncated toward zero; 0 when
    // there are no levels. Every parameter takes any integer, so the quotient is formed wide and
    // held to the range of an int.
    static int ThresholdStep(int levels, int minThreshold, int maxThreshold);

private:
    // Makes the working images from the live image, those that do not exist yet.
    bool MakeWorkingImages(const IplImage* live);
    void ReleaseWorkingImages();

    // Parameters: read once at the start of each frame, set from any thread.
    std::atomic<int> m_levels{35};
    std::atomic<int> m_minThreshold{80};
    std::atomic<int> m_maxThreshold{190};

    // The formats Init read; the output's is the live image's. Frames of other formats are
    // refused (the working images are of the first live image's format).
    ZTR_IMAGE_INIT_DATA m_liveFormat{};
    ZTR_IMAGE_INIT_DATA m_backgroundFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
    bool m_isFloat = false;
    bool m_workingImagesMade = false;
    // live - background, background - live, and the threshold map.
    IplImage* m_liveOverBackground = nullptr;
    IplImage* m_backgroundOverLive = nullptr;
    IplImage* m_thresholdMap = nullptr;
};
