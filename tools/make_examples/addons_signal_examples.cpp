#include "addons_signal_examples.h"

#include <string>

#include "addons_ids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "graph_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kPeriod = 0;         // PeriodicBang
constexpr int kTimingType = 0;     // TimingInfo
constexpr int kTimingCounter = 3;  //   its "Counter" choice
constexpr int kConversion = 0;     // ScalarConv "Type"
constexpr int kIntegerToReal = 0;  //   its "Integer -> Real"
constexpr int kFormula = 0;        // UnaryGenericFunction "f(x)"
constexpr int kCutOff = 0;         // FIRFilter "Cut-off frequency"
constexpr int kTaps = 2;           //   "Number of taps"
constexpr int kWindow = 3;         //   "Smoothing window type"
constexpr int kHamming = 3;        //     its "Hamming window"
constexpr int kNormalize = 5;      //   "Normalize taps values"
constexpr int kBufferLength = 0;   // FFT "Buffer Length"
constexpr int kPoints64 = 3;       //   its "64"
constexpr int kUpward = 0;         // Hysteresis "Upward Threshold"
constexpr int kDownward = 1;       //   "Downward Threshold"
constexpr int kVectorXMin = 1;     // XvsY of vectors "X Min"
constexpr int kVectorXMax = 2;     //   "X Max"
constexpr int kVectorYMin = 3;     //   "Y Min"
constexpr int kVectorYMax = 4;     //   "Y Max"
constexpr int kVectorXLabel = 14;  //   "XLabel"
constexpr int kVectorYLabel = 15;  //   "YLabel"
constexpr int kTimeMinRange = 4;   // XvsTime "MinRange"
constexpr int kTimeMaxRange = 5;   //   "MaxRange"
constexpr int kTimeYLabel = 16;    //   "YLabel"

// The sliding FFT's frequencies run from 0 to just under half the sample rate; a tone of
// amplitude 1 peaks at about half the 64 points.
constexpr double kMostFrequency = 0.5;
constexpr double kMostMagnitude = 36.0;

CParamValue Text(const char* text) {
    return CParamValue(std::string(text));
}

}  // namespace

void BuildAddOnsSignal(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 780, 60},
            "Signal add-ons: a count every 10 ms, made real, makes a slow tone and a fast one. "
            "A 31-tap low-pass FIR filter (cut-off 0.1) keeps the slow one. Two sliding 64-point "
            "FFTs plot "
            "the raw and the filtered spectrum (magnitude against frequency); a hysteresis turns "
            "the filtered tone into two levels, plotted against time.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 10 ms", POINT{60, 140},
                                {{kPeriod, CParamValue(10)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{170, 140},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    // The count is an integer: a formula of it would be one too, and the tones would be cut to
    // -1, 0 and 1.
    CBlockView* pReal = b.Block(CLSID_ScalarConv, "real count", POINT{170, 220},
                                {{kConversion, CParamValue(kIntegerToReal)}});
    CBlockView* pSignal = b.Block(CLSID_UnaryGenericFunction, "slow + fast tone", POINT{290, 140},
                                  {{kFormula, Text("sin(x/4)+0.5*sin(x*2.5)")}});
    CBlockView* pFilter = b.Block(CLSID_AddOnsFIRFilter, "low-pass", POINT{410, 220},
                                  {{kCutOff, CParamValue(0.1)},
                                   {kTaps, CParamValue(31)},
                                   {kWindow, CParamValue(kHamming)},
                                   {kNormalize, CParamValue(1)}});
    CBlockView* pRawFft = b.Block(CLSID_AddOnsFFT, "raw spectrum", POINT{530, 100},
                                  {{kBufferLength, CParamValue(kPoints64)}});
    CBlockView* pFilteredFft = b.Block(CLSID_AddOnsFFT, "filtered spectrum", POINT{530, 220},
                                       {{kBufferLength, CParamValue(kPoints64)}});
    CBlockView* pRawGraph = b.Block(CLSID_MtrXvsYGraph, "raw magnitudes", POINT{680, 100},
                                    {{kVectorXMin, CParamValue(0.0)},
                                     {kVectorXMax, CParamValue(kMostFrequency)},
                                     {kVectorYMin, CParamValue(0.0)},
                                     {kVectorYMax, CParamValue(kMostMagnitude)},
                                     {kVectorXLabel, Text("frequency")},
                                     {kVectorYLabel, Text("raw")}});
    CBlockView* pFilteredGraph = b.Block(CLSID_MtrXvsYGraph, "filtered magnitudes", POINT{680, 220},
                                         {{kVectorXMin, CParamValue(0.0)},
                                          {kVectorXMax, CParamValue(kMostFrequency)},
                                          {kVectorYMin, CParamValue(0.0)},
                                          {kVectorYMax, CParamValue(kMostMagnitude)},
                                          {kVectorXLabel, Text("frequency")},
                                          {kVectorYLabel, Text("filtered")}});
    CBlockView* pLevels = b.Block(CLSID_AddOnsHysteresis, "two levels", POINT{530, 340},
                                  {{kUpward, CParamValue(0.5)}, {kDownward, CParamValue(-0.5)}});
    CBlockView* pLevelGraph = b.Block(CLSID_XvsTimeGraph, "levels against time", POINT{680, 340},
                                      {{kTimeMinRange, CParamValue(-0.5)},
                                       {kTimeMaxRange, CParamValue(1.5)},
                                       {kTimeYLabel, Text("level")}});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pReal, 0);
    b.Link(pReal, 0, pSignal, 0);
    b.Link(pSignal, 0, pFilter, 0);
    b.Link(pSignal, 0, pRawFft, 0);
    b.Link(pFilter, 0, pFilteredFft, 0);
    b.Link(pRawFft, 0, pRawGraph, 0);
    b.Link(pRawFft, 1, pRawGraph, 1);
    b.Link(pFilteredFft, 0, pFilteredGraph, 0);
    b.Link(pFilteredFft, 1, pFilteredGraph, 1);
    b.Link(pFilter, 0, pLevels, 0);
    b.Link(pLevels, 0, pLevelGraph, 0);
}

}  // namespace ztr::examples
