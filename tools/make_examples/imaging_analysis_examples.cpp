#include "imaging_analysis_examples.h"

#include "analysis_ids.h"
#include "example_builder.h"
#include "imaging_ids.h"
#include "math_ids.h"
#include "video_examples.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kThreshold = 0;     // Threshold
constexpr int kDrawType = 0;      // Draw2PointElement: "Rect" is 1
constexpr int kRows = 0;          // MatrixGenerator
constexpr int kColumns = 1;       //
constexpr int kMatrixType = 2;    //   "Integer" is 1
constexpr int kIntegerValue = 3;  //
constexpr int kPeriod = 5;        //

CParamValue Int(int value) {
    return CParamValue(value);
}

}  // namespace

void BuildImagingAnalysis(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 60},
            "Image analysis: the first capture device (the generated test pattern when there is "
            "no camera) is made grey and thresholded into a moving silhouette; its bounding box "
            "is drawn over the grey picture in a window and its area is shown, while the point "
            "(120, 120) is followed from frame to frame by optical flow.");
    CBlockView* pGrabber = Camera(b, POINT{40, 160}, 320, 240);
    // Three grey copies: the silhouette and the drawing change their picture in place.
    CBlockView* pGreyShape = b.Block(CLSID_ColorToGray, "grey for the shape", POINT{200, 80});
    CBlockView* pGreyShown = b.Block(CLSID_ColorToGray, "grey shown", POINT{200, 180});
    CBlockView* pGreyFlow = b.Block(CLSID_ColorToGray, "grey followed", POINT{200, 300});
    CBlockView* pSilhouette =
        b.Block(CLSID_Threshold, "silhouette", POINT{360, 80}, {{kThreshold, Int(127)}});
    CBlockView* pBox = b.Block(CLSID_BoundingRect, "bounding box", POINT{520, 40});
    CBlockView* pArea = b.Block(CLSID_GetArea, "area", POINT{520, 120});
    CBlockView* pAreaShown = b.Block(CLSID_ScalarDisplay, "pixels", POINT{680, 120});
    CBlockView* pDraw =
        b.Block(CLSID_Draw2PointElement, "box drawn", POINT{680, 200}, {{kDrawType, Int(1)}});
    CBlockView* pWindow = b.Block(CLSID_RectRegionDisplay, "picture", POINT{840, 200});
    CBlockView* pPoint = b.Block(CLSID_MatrixGenerator, "point (120, 120)", POINT{200, 400},
                                 {{kRows, Int(1)},
                                  {kColumns, Int(2)},
                                  {kMatrixType, Int(1)},
                                  {kIntegerValue, Int(120)},
                                  {kPeriod, Int(200)}});
    CBlockView* pFlow = b.Block(CLSID_CalcOpticalFlowPyrLk, "followed", POINT{360, 320});
    CBlockView* pFlowShown = b.Block(CLSID_MatrixDisplay, "where it is", POINT{520, 320});
    b.Link(pGrabber, 0, pGreyShape, 0);
    b.Link(pGrabber, 0, pGreyShown, 0);
    b.Link(pGrabber, 0, pGreyFlow, 0);
    b.Link(pGreyShape, 0, pSilhouette, 0);
    b.Link(pSilhouette, 0, pBox, 0);
    b.Link(pSilhouette, 0, pArea, 0);
    b.Link(pArea, 0, pAreaShown, 0);
    b.Link(pGreyShown, 0, pDraw, 0);
    b.Link(pBox, 0, pDraw, 1);
    b.Link(pDraw, 0, pWindow, 0);
    b.Link(pGreyFlow, 0, pFlow, 0);
    b.Link(pPoint, 0, pFlow, 1);
    b.Link(pFlow, 0, pFlowShown, 0);
}

}  // namespace ztr::examples
