#include "imaging_extras_examples.h"

#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kFrameWidth = 0;    // FilledFrame, FilledFrameSync
constexpr int kFrameHeight = 1;   //
constexpr int kFrameMode = 2;     //   "B/W" is 1
constexpr int kFrameGray = 3;     //   "GrayScale" in "B/W" mode
constexpr int kFrameFps = 6;      // FilledFrame
constexpr int kAngle = 0;         // Rotate
constexpr int kCentreX = 1;       //
constexpr int kCentreY = 2;       //
constexpr int kOperation = 0;     // BinaryOp, "Add" is 0
constexpr int kSplitMode = 0;     // Split, "Left - Right splitting" is 0
constexpr int kRows = 0;          // MatrixGenerator
constexpr int kColumns = 1;       //
constexpr int kType = 2;          //   "Integer" is 1
constexpr int kIntegerValue = 3;  //
constexpr int kPeriod = 5;        //

constexpr int kSize = 16;

CParamValue Int(int value) {
    return CParamValue(value);
}
CParamValue Real(double value) {
    return CParamValue(value);
}

}  // namespace

void BuildImagingExtras(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Imaging extras: five times a second a 16 x 16 gray frame (level 60) and a diamond (a "
            "frame of level 100 turned by 45 degrees) are added, the sum is turned by 30 "
            "degrees, cut at the point (8, 8) the matrix generator gives, and the right part is "
            "shown as a matrix of gray levels.");
    CBlockView* pFrame = b.Block(CLSID_ImagingExtrasFilledFrame, "gray frame", POINT{60, 100},
                                 {{kFrameWidth, Int(kSize)},
                                  {kFrameHeight, Int(kSize)},
                                  {kFrameMode, Int(1)},
                                  {kFrameGray, Int(60)},
                                  {kFrameFps, Real(5.0)}});
    CBlockView* pSquare = b.Block(CLSID_ImagingExtrasFilledFrameSync, "square", POINT{60, 200},
                                  {{kFrameWidth, Int(kSize)},
                                   {kFrameHeight, Int(kSize)},
                                   {kFrameMode, Int(1)},
                                   {kFrameGray, Int(100)}});
    const double centre = (kSize - 1) / 2.0;
    CBlockView* pDiamond =
        b.Block(CLSID_ImagingExtrasRotate, "diamond", POINT{180, 200},
                {{kAngle, Real(45.0)}, {kCentreX, Real(centre)}, {kCentreY, Real(centre)}});
    CBlockView* pSum =
        b.Block(CLSID_ImagingExtrasBinaryOp, "sum", POINT{300, 140}, {{kOperation, Int(0)}});
    CBlockView* pTurned =
        b.Block(CLSID_ImagingExtrasRotate, "turned", POINT{420, 140},
                {{kAngle, Real(30.0)}, {kCentreX, Real(centre)}, {kCentreY, Real(centre)}});
    CBlockView* pPoint = b.Block(CLSID_MatrixGenerator, "point (8, 8)", POINT{420, 260},
                                 {{kRows, Int(1)},
                                  {kColumns, Int(2)},
                                  {kType, Int(1)},
                                  {kIntegerValue, Int(kSize / 2)},
                                  {kPeriod, Int(200)}});
    CBlockView* pSplit =
        b.Block(CLSID_ImagingExtrasSplit, "split", POINT{540, 140}, {{kSplitMode, Int(0)}});
    CBlockView* pMatrix =
        b.Block(CLSID_ImagingExtrasConvertToMatrix, "to a matrix", POINT{660, 100});
    CBlockView* pDisplay = b.Block(CLSID_MatrixDisplay, "gray levels", POINT{780, 100});
    b.Link(pFrame, 0, pSquare, 0);
    b.Link(pSquare, 0, pDiamond, 0);
    b.Link(pFrame, 0, pSum, 0);
    b.Link(pDiamond, 0, pSum, 1);
    b.Link(pSum, 0, pTurned, 0);
    b.Link(pTurned, 0, pSplit, 0);
    b.Link(pPoint, 0, pSplit, 1);
    b.Link(pSplit, 0, pMatrix, 0);
    b.Link(pMatrix, 0, pDisplay, 0);
}

}  // namespace ztr::examples
