#include "click_display_examples.h"

#include "analysis_ids.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kFrameWidth = 0;   // FilledFrame
constexpr int kFrameHeight = 1;  //
constexpr int kFrameMode = 2;    //   "Color" is 0
constexpr int kFrameRed = 3;     //
constexpr int kFrameGreen = 4;   //
constexpr int kFrameBlue = 5;    //
constexpr int kFrameFps = 6;     //
constexpr int kClickType = 0;    // ClickDisplay: "Rectangle" is 1
constexpr int kDrawType = 0;     // Draw2PointElement: "Rect" is 1

CParamValue Int(int value) {
    return CParamValue(value);
}
CParamValue Real(double value) {
    return CParamValue(value);
}

}  // namespace

void BuildClickDisplay(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Click display: ten times a second a 320 x 240 teal frame is shown in a click "
            "display; drag a rectangle on it with the left mouse button (or drag the rectangle "
            "to move it), and the drawing block outlines it on the frame shown in the second "
            "window.");
    CBlockView* pFrame = b.Block(CLSID_ImagingExtrasFilledFrame, "teal frame", POINT{60, 120},
                                 {{kFrameWidth, Int(320)},
                                  {kFrameHeight, Int(240)},
                                  {kFrameMode, Int(0)},
                                  {kFrameRed, Int(0)},
                                  {kFrameGreen, Int(128)},
                                  {kFrameBlue, Int(128)},
                                  {kFrameFps, Real(10.0)}});
    CBlockView* pPick = b.Block(CLSID_ImagingExtrasClickDisplay, "drag a rectangle",
                                POINT{220, 120}, {{kClickType, Int(1)}});
    CBlockView* pDraw =
        b.Block(CLSID_Draw2PointElement, "outline it", POINT{380, 200}, {{kDrawType, Int(1)}});
    CBlockView* pShown =
        b.Block(CLSID_ImagingExtrasClickDisplay, "the outlined frame", POINT{540, 200});
    b.Link(pFrame, 0, pPick, 0);
    b.Link(pFrame, 0, pDraw, 0);
    b.Link(pPick, 0, pDraw, 1);
    b.Link(pDraw, 0, pShown, 0);
}

}  // namespace ztr::examples
