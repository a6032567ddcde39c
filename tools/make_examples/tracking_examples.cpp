#include "tracking_examples.h"

#include "analysis_extras_ids.h"
#include "analysis_ids.h"
#include "example_builder.h"
#include "fx_ids.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "math_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kFrameWidth = 0;       // FilledFrame, FilledFrameSync
constexpr int kFrameHeight = 1;      //
constexpr int kFrameMode = 2;        //   "Color" is 0
constexpr int kFrameRed = 3;         //
constexpr int kFrameGreen = 4;       //
constexpr int kFrameBlue = 5;        //
constexpr int kFrameFps = 6;         // FilledFrame
constexpr int kBlendX = 1;           // AlphaBlend
constexpr int kBlendY = 2;           //
constexpr int kMoveX = 0;            // MoveImg
constexpr int kMoveY = 1;            //
constexpr int kGeneratorPeriod = 0;  // scalar Generator
constexpr int kGeneratorSignal = 2;  //
constexpr int kSine = 5;             //   its "Sine" choice
constexpr int kAmplitude = 3;        //
constexpr int kFrequency = 4;        //
constexpr int kRows = 0;             // MatrixGenerator
constexpr int kColumns = 1;          //
constexpr int kMatrixType = 2;       //   "Real" is 0
constexpr int kRealValue = 4;        //
constexpr int kPeriod = 5;           //
constexpr int kPointType = 0;        // DrawPoint: "Circle" is 1
constexpr int kMix = 0;              // VideoMixer

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kBall = 12;

CParamValue Int(int value) {
    return CParamValue(value);
}
CParamValue Real(double value) {
    return CParamValue(value);
}

// An orange square moving over black, ten frames a second: composited into the middle of the
// frame and shifted by two sines (x at 0.3 Hz, y at 0.5 Hz). Returns the block that gives it.
CBlockView* MovingBall(ExampleBuilder& b, int top) {
    CBlockView* pScene = b.Block(CLSID_ImagingExtrasFilledFrame, "black scene", POINT{60, top},
                                 {{kFrameWidth, Int(kWidth)},
                                  {kFrameHeight, Int(kHeight)},
                                  {kFrameMode, Int(0)},
                                  {kFrameRed, Int(0)},
                                  {kFrameGreen, Int(0)},
                                  {kFrameBlue, Int(0)},
                                  {kFrameFps, Real(10.0)}});
    CBlockView* pColour = b.Block(CLSID_ImagingExtrasFilledFrameSync, "orange", POINT{60, top + 90},
                                  {{kFrameWidth, Int(kBall)},
                                   {kFrameHeight, Int(kBall)},
                                   {kFrameMode, Int(0)},
                                   {kFrameRed, Int(255)},
                                   {kFrameGreen, Int(120)},
                                   {kFrameBlue, Int(0)}});
    CBlockView* pMask =
        b.Block(CLSID_ImagingExtrasFilledFrameSync, "ball mask", POINT{60, top + 180},
                {{kFrameWidth, Int(kBall)},
                 {kFrameHeight, Int(kBall)},
                 {kFrameMode, Int(1)},
                 {kFrameRed, Int(255)}});
    CBlockView* pBlend =
        b.Block(CLSID_FxAlphaBlend, "ball in the middle", POINT{200, top + 90},
                {{kBlendX, Int((kWidth - kBall) / 2)}, {kBlendY, Int((kHeight - kBall) / 2)}});
    CBlockView* pX = b.Block(CLSID_MathScalarGenerator, "x swing", POINT{200, top + 200},
                             {{kGeneratorPeriod, CParamValue(100)},
                              {kGeneratorSignal, CParamValue(kSine)},
                              {kAmplitude, CParamValue(55.0)},
                              {kFrequency, CParamValue(0.3)}});
    CBlockView* pY = b.Block(CLSID_MathScalarGenerator, "y swing", POINT{200, top + 290},
                             {{kGeneratorPeriod, CParamValue(100)},
                              {kGeneratorSignal, CParamValue(kSine)},
                              {kAmplitude, CParamValue(35.0)},
                              {kFrequency, CParamValue(0.5)}});
    CBlockView* pMoved = b.Block(CLSID_FxMoveImg, "moving ball", POINT{340, top + 90});
    b.Link(pScene, 0, pColour, 0);
    b.Link(pScene, 0, pMask, 0);
    b.Link(pColour, 0, pBlend, 0);
    b.Link(pMask, 0, pBlend, 1);
    b.Link(pScene, 0, pBlend, 2);
    b.Link(pBlend, 0, pMoved, 0);
    b.LinkToParam(pX, 0, pMoved, kMoveX);
    b.LinkToParam(pY, 0, pMoved, kMoveY);
    return pMoved;
}

}  // namespace

void BuildTracking(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 60},
            "Colour tracking: an orange ball moves over a black scene ten times a second. "
            "ExtractColorDistribution, given a histogram that takes every hue, projects the "
            "pixels bright and saturated enough and follows them; the bounding box of the "
            "projection is marked at its two corners by DrawPoint and shown in a window.");
    CBlockView* pBall = MovingBall(b, 120);
    CBlockView* pHistogram = b.Block(CLSID_MatrixGenerator, "every hue", POINT{340, 320},
                                     {{kRows, Int(20)},
                                      {kColumns, Int(1)},
                                      {kMatrixType, Int(0)},
                                      {kRealValue, Real(255.0)},
                                      {kPeriod, Int(500)}});
    CBlockView* pTracker =
        b.Block(CLSID_AnalysisExtrasExtractColorDistribution, "tracked", POINT{480, 120});
    CBlockView* pBox = b.Block(CLSID_BoundingRect, "window", POINT{620, 60});
    CBlockView* pMarks = b.Block(CLSID_AnalysisExtrasDrawPoint, "corners marked", POINT{620, 200},
                                 {{kPointType, Int(0)}});
    CBlockView* pWindow = b.Block(CLSID_RectRegionDisplay, "picture", POINT{760, 200});
    b.Link(pBall, 0, pTracker, 0);
    b.Link(pHistogram, 0, pTracker, 2);
    b.Link(pTracker, 0, pBox, 0);
    b.Link(pBall, 0, pMarks, 0);
    b.Link(pBox, 0, pMarks, 1);
    b.Link(pMarks, 0, pWindow, 0);
}

void BuildIntegrators(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 60},
            "Integrators and effects: the moving orange ball of the tracking example leaves a "
            "trail (FlatInfiniteIntegrator, the OR of every frame) and a blur of where it was "
            "(InfiniteIntegrator, the running mean); VideoMixer shows the two half and half.");
    CBlockView* pBall = MovingBall(b, 120);
    CBlockView* pTrail = b.Block(CLSID_FxFlatInfiniteIntegrator, "trail", POINT{480, 80});
    CBlockView* pMean = b.Block(CLSID_FxInfiniteIntegrator, "mean", POINT{480, 200});
    CBlockView* pMixer =
        b.Block(CLSID_FxVideoMixer, "half and half", POINT{620, 140}, {{kMix, Real(0.5)}});
    CBlockView* pWindow = b.Block(CLSID_RectRegionDisplay, "picture", POINT{760, 140});
    b.Link(pBall, 0, pTrail, 0);
    b.Link(pBall, 0, pMean, 0);
    b.Link(pTrail, 0, pMixer, 0);
    b.Link(pMean, 0, pMixer, 1);
    b.Link(pMixer, 0, pWindow, 0);
}

}  // namespace ztr::examples
