#include "imaging_examples.h"

#include "example_builder.h"
#include "generic_clsids.h"
#include "imaging_ids.h"
#include "video_examples.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kThreshold = 0;     // Threshold
constexpr int kQueueLength = 0;   // Queue
constexpr int kXFactor = 0;       // Zoom
constexpr int kYFactor = 1;       //
constexpr int kZoomFilter = 2;    //   "Linear" is 1
constexpr int kFilterType = 0;    // NonlinearFilter: "Filter median" is 1
constexpr int kColumns = 1;       //
constexpr int kRows = 2;          //
constexpr int kFftDepth = 0;      // RealFFT: "8 bit unsigned" 1, "32 bit float" 3
constexpr int kFftDirection = 1;  //   "Forward" 0, "Inverse" 1
constexpr int kNeutral = 0;       // MorphMirror
constexpr int kFishEye = 1;       //
constexpr int kMirrorFilter = 4;  //   "Linear" is 1

CParamValue Int(int value) {
    return CParamValue(value);
}

}  // namespace

void BuildImagingBasics(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 60},
            "Imaging basics: the first capture device (the generated test pattern when there is "
            "no camera) made grey and thresholded at 127, once as it comes and once five frames "
            "late through a queue. The background subtraction of the late copy from the live one "
            "shows in a window what changed between them: the strips the moving edges swept.");
    CBlockView* pGrabber = Camera(b, POINT{40, 160}, 320, 240);
    // Two grey copies: the threshold and the queue change their picture in place.
    CBlockView* pGreyLive = b.Block(CLSID_ColorToGray, "grey", POINT{200, 100});
    CBlockView* pGreyLate = b.Block(CLSID_ColorToGray, "grey to keep", POINT{200, 240});
    CBlockView* pLive =
        b.Block(CLSID_Threshold, "bright half", POINT{360, 100}, {{kThreshold, Int(127)}});
    CBlockView* pLateShape =
        b.Block(CLSID_Threshold, "bright half kept", POINT{360, 240}, {{kThreshold, Int(127)}});
    CBlockView* pLate =
        b.Block(CLSID_GenericQueue, "five frames late", POINT{520, 240}, {{kQueueLength, Int(5)}});
    CBlockView* pMoved = b.Block(CLSID_CEnhancedBkgSub, "subtract the late one", POINT{680, 160});
    CBlockView* pWindow = b.Block(CLSID_RectRegionDisplay, "what moved", POINT{840, 160});
    b.Link(pGrabber, 0, pGreyLive, 0);
    b.Link(pGrabber, 0, pGreyLate, 0);
    b.Link(pGreyLive, 0, pLive, 0);
    b.Link(pGreyLate, 0, pLateShape, 0);
    b.Link(pLateShape, 0, pLate, 0);
    b.Link(pLive, 0, pMoved, 0);
    b.Link(pLate, 0, pMoved, 1);
    b.Link(pMoved, 0, pWindow, 0);
}

void BuildImagingFilters(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 60},
            "Imaging filters: the first capture device (the generated test pattern when there is "
            "no camera) zoomed from 320 x 240 to 512 x 256 (the Fourier transforms take "
            "power-of-two sizes), median filtered over 5 x 5, transformed forward into a float "
            "spectrum and back, and bent by the morph mirror's fish-eye into a window.");
    CBlockView* pGrabber = Camera(b, POINT{40, 140}, 320, 240);
    CBlockView* pZoom = b.Block(
        CLSID_Zoom, "to 512 x 256", POINT{180, 140},
        {{kXFactor, CParamValue(1.6)}, {kYFactor, CParamValue(1.0667)}, {kZoomFilter, Int(1)}});
    CBlockView* pMedian = b.Block(CLSID_NonlinearFilter, "median 5 x 5", POINT{320, 140},
                                  {{kFilterType, Int(1)}, {kColumns, Int(5)}, {kRows, Int(5)}});
    CBlockView* pSpectrum = b.Block(CLSID_RealFFT, "spectrum", POINT{460, 140},
                                    {{kFftDepth, Int(3)}, {kFftDirection, Int(0)}});
    CBlockView* pBack = b.Block(CLSID_RealFFT, "back again", POINT{600, 140},
                                {{kFftDepth, Int(1)}, {kFftDirection, Int(1)}});
    CBlockView* pMirror = b.Block(
        CLSID_MorphMirror, "fish-eye", POINT{740, 140},
        {{kNeutral, CParamValue(0.0)}, {kFishEye, CParamValue(1.0)}, {kMirrorFilter, Int(1)}});
    CBlockView* pWindow = b.Block(CLSID_RectRegionDisplay, "filtered", POINT{880, 140});
    b.Link(pGrabber, 0, pZoom, 0);
    b.Link(pZoom, 0, pMedian, 0);
    b.Link(pMedian, 0, pSpectrum, 0);
    b.Link(pSpectrum, 0, pBack, 0);
    b.Link(pBack, 0, pMirror, 0);
    b.Link(pMirror, 0, pWindow, 0);
}

}  // namespace ztr::examples
