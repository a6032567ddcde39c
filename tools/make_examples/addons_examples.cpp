#include "addons_examples.h"

#include "addons_ids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "imaging_extras_ids.h"
#include "math_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kFrameWidth = 0;     // FilledFrame
constexpr int kFrameHeight = 1;    //
constexpr int kFrameMode = 2;      //   "B/W" is 1
constexpr int kFrameGray = 3;      //   its level in "B/W" mode
constexpr int kFrameFps = 6;       //
constexpr int kBangPeriod = 0;     // PeriodicBang
constexpr int kTimingType = 0;     // TimingInfo
constexpr int kTimingCounter = 3;  //   its "Counter" choice
constexpr int kRows = 0;           // MatrixGenerator
constexpr int kColumns = 1;        //
constexpr int kType = 2;           //   "Integer" is 1
constexpr int kIntegerValue = 3;   //
constexpr int kPeriod = 5;         //
constexpr int kConcatMode = 0;     // Concatenate: "By column" stacks the rows
constexpr int kEllipseFill = 1;    // DrawEllipse
constexpr int kRectThickness = 0;  // DrawRectangles
constexpr int kRectSelection = 2;  //   "Contolled within the patch" is 1
constexpr int kRectFractG = 5;     //

constexpr int kWidth = 160;
constexpr int kHeight = 120;

CParamValue Int(int value) {
    return CParamValue(value);
}
CParamValue Real(double value) {
    return CParamValue(value);
}

// A 1 x 2 integer matrix (value, value), five times a second.
CBlockView* Pair(ExampleBuilder& b, const char* label, int value, POINT at) {
    return b.Block(CLSID_MatrixGenerator, label, at,
                   {{kRows, Int(1)},
                    {kColumns, Int(2)},
                    {kType, Int(1)},
                    {kIntegerValue, Int(value)},
                    {kPeriod, Int(200)}});
}

}  // namespace

void BuildAddOns(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 860, 60},
            "Add-ons: ten times a second a 160 x 120 grey frame gets a filled ellipse (level 85) "
            "whose orientation counts up and the outline (level 170) of the rectangle (20, 20) - "
            "(100, 100); a "
            "motion blur of radius 3 towards the east smears both, the result is shown in a "
            "click display and its grey-level histogram (256 bins) in a matrix display.");
    CBlockView* pFrame = b.Block(CLSID_ImagingExtrasFilledFrame, "grey frame", POINT{60, 100},
                                 {{kFrameWidth, Int(kWidth)},
                                  {kFrameHeight, Int(kHeight)},
                                  {kFrameMode, Int(1)},
                                  {kFrameGray, Int(40)},
                                  {kFrameFps, Real(10.0)}});
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 100 ms", POINT{60, 360},
                                {{kBangPeriod, Int(100)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count (radians)", POINT{180, 360},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pAxes = Pair(b, "axes 30 x 30", 30, POINT{60, 200});
    CBlockView* pCentre = Pair(b, "centre (60, 60)", 60, POINT{60, 280});
    CBlockView* pEllipse = b.Block(CLSID_AddOnsDrawEllipse, "filled ellipse", POINT{300, 100},
                                   {{kEllipseFill, Int(1)}});
    CBlockView* pCorner = Pair(b, "corner (20, 20)", 20, POINT{180, 440});
    CBlockView* pOpposite = Pair(b, "corner (100, 100)", 100, POINT{180, 520});
    CBlockView* pCorners = b.Block(CLSID_MathMatrixConcatenate, "two corners", POINT{300, 480},
                                   {{kConcatMode, Int(0)}});
    CBlockView* pRectangle =
        b.Block(CLSID_AddOnsDrawRectangles, "rectangle", POINT{420, 100},
                {{kRectThickness, Int(2)}, {kRectSelection, Int(1)}, {kRectFractG, Real(1.0)}});
    CBlockView* pBlur = b.Block(CLSID_AddOnsBlurWithAnchor, "motion blur", POINT{540, 100},
                                {{0, Int(7)}, {1, Int(7)}, {2, Int(6)}, {3, Int(3)}});
    CBlockView* pShow = b.Block(CLSID_ImagingExtrasClickDisplay, "blurred", POINT{680, 60});
    CBlockView* pHistogram = b.Block(CLSID_AddOnsComputeHistogram, "histogram", POINT{680, 180});
    CBlockView* pBins = b.Block(CLSID_MatrixDisplay, "grey levels", POINT{820, 180});
    b.Link(pFrame, 0, pEllipse, 0);
    b.Link(pAxes, 0, pEllipse, 1);
    b.Link(pCentre, 0, pEllipse, 2);
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pEllipse, 3);
    b.Link(pCorner, 0, pCorners, 0);
    b.Link(pOpposite, 0, pCorners, 1);
    b.Link(pEllipse, 0, pRectangle, 0);
    b.Link(pCorners, 0, pRectangle, 1);
    b.Link(pRectangle, 0, pBlur, 0);
    b.Link(pBlur, 0, pShow, 0);
    b.Link(pBlur, 0, pHistogram, 0);
    b.Link(pHistogram, 0, pBins, 0);
}

}  // namespace ztr::examples
