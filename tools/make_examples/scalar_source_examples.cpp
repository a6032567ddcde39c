#include "scalar_source_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kGeneratorPeriod = 0;  // scalar Generator
constexpr int kGeneratorSignal = 2;  //
constexpr int kSine = 5;             //   its "Sine" choice
constexpr int kAmplitude = 3;        //
constexpr int kFrequency = 4;        //
constexpr int kAlpha = 0;            // AlphaFilter
constexpr int kCrossDirection = 0;   // ThreshCrossing
constexpr int kUpward = 1;           //   its "Upward" choice
constexpr int kThreshold = 1;        //
constexpr int kTimingType = 0;       // TimingInfo
constexpr int kTimingCounter = 3;    //   its "Counter" choice
constexpr int kDistribution = 0;     // RandomGenerator
constexpr int kUniform = 8;          //   its "Uniform" choice
constexpr int kRandomType = 1;       //
constexpr int kInteger = 0;          //   its "Integer" choice
constexpr int kMin = 2;              //
constexpr int kMax = 3;              //
constexpr int kPrefix = 0;           // Concatenate
constexpr int kPostfix = 1;          //

}  // namespace

void BuildWaves(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 820, 60},
            "Scalar generators: a 2 Hz sine sampled every 20 ms is smoothed by an AlphaFilter "
            "(Alpha 0.5 keeps about 0.94 of its swing) and goes through a threshold crossing; "
            "each time it rises past 0.5 the message log counts it, and a RandomGeneratorSync "
            "rolls a die.");
    CBlockView* pSine = b.Block(CLSID_MathScalarGenerator, "2 Hz sine", POINT{60, 100},
                                {{kGeneratorPeriod, CParamValue(20)},
                                 {kGeneratorSignal, CParamValue(kSine)},
                                 {kAmplitude, CParamValue(1.0)},
                                 {kFrequency, CParamValue(2.0)}});
    CBlockView* pSmooth =
        b.Block(CLSID_MathAlphaFilter, "smoothed", POINT{180, 100}, {{kAlpha, CParamValue(0.5)}});
    CBlockView* pCrossing =
        b.Block(CLSID_ThreshCrossing, "rises past 0.5", POINT{300, 100},
                {{kCrossDirection, CParamValue(kUpward)}, {kThreshold, CParamValue(0.5)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the crossings", POINT{420, 100},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pCountText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, 100});
    CBlockView* pCountLine =
        b.Block(CLSID_GenericConcatenate, "crossing line", POINT{660, 100},
                {{kPrefix, CParamValue(std::string("the sine rose past 0.5: "))},
                 {kPostfix, CParamValue(std::string(""))}});
    CBlockView* pCountLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{780, 100});
    b.Link(pSine, 0, pSmooth, 0);
    b.Link(pSmooth, 0, pCrossing, 0);
    b.Link(pCrossing, 0, pCount, 0);
    b.Link(pCount, 0, pCountText, 0);
    b.Link(pCountText, 0, pCountLine, 0);
    b.Link(pCountLine, 0, pCountLog, 0);

    CBlockView* pDie = b.Block(CLSID_MathRandomGeneratorSync, "die", POINT{300, 220},
                               {{kDistribution, CParamValue(kUniform)},
                                {kRandomType, CParamValue(kInteger)},
                                {kMin, CParamValue(1.0)},
                                {kMax, CParamValue(6.99)}});
    CBlockView* pDieText = b.Block(CLSID_GenericFromScalar, "die as text", POINT{420, 220});
    CBlockView* pDieLine = b.Block(
        CLSID_GenericConcatenate, "die line", POINT{540, 220},
        {{kPrefix, CParamValue(std::string("die: "))}, {kPostfix, CParamValue(std::string(""))}});
    CBlockView* pDieLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the log too", POINT{660, 220});
    b.Link(pCrossing, 0, pDie, 0);
    b.Link(pDie, 0, pDieText, 0);
    b.Link(pDieText, 0, pDieLine, 0);
    b.Link(pDieLine, 0, pDieLog, 0);
    b.Label(RECT{20, 280, 820, 310},
            "The die runs on each crossing (its \"Sync in\" takes any datatype); it draws an "
            "Integer uniformly between 1 and 6.99, the fraction dropped: 1 to 6.");
}

}  // namespace ztr::examples
