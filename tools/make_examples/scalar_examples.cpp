#include "scalar_examples.h"

#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kPeriod = 0;         // PeriodicBang
constexpr int kTimingType = 0;     // TimingInfo
constexpr int kTimingCounter = 3;  //   its "Counter" choice
constexpr int kPrefix = 0;         // Concatenate
constexpr int kPostfix = 1;        //
constexpr int kWindow = 0;         // RunningOperation "N"
constexpr int kRunning = 1;        // RunningOperation "Operation"
constexpr int kSum = 0;            //   its "Sum"
constexpr int kCondition = 0;      // ThreshCondition
constexpr int kAtMost = 4;         //   its "<="
constexpr int kThreshold = 1;      //
constexpr int kOperation = 0;      // UnaryOpBitwise
constexpr int kLeftShift = 12;     //   its "Left shift"
constexpr int kValue = 1;          //
constexpr int kInputMax = 2;       // Rescaler (Linear, from 0 and onto 0 by default)
constexpr int kOutputMax = 4;      //

CParamValue Int(int nValue) {
    return CParamValue(nValue);
}

CParamValue Real(double dValue) {
    return CParamValue(dValue);
}

CParamValue Text(const char* pszText) {
    return CParamValue(std::string(pszText));
}

// The value's text with a prefix, to the message log.
void LogLine(ExampleBuilder& b, CBlockView* pSource, const char* pszPrefix, int y) {
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, y});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "line", POINT{660, y},
                                {{kPrefix, Text(pszPrefix)}, {kPostfix, Text("")}});
    CBlockView* pLog = b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{780, y});
    b.Link(pSource, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
}

}  // namespace

void BuildScalars(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Scalars: counts four times a second and writes the sum of the last three counts to "
            "the message log; the counts up to 4, shifted left by 4 bits and rescaled from 0..64 "
            "onto 0..1000, are logged too: 250, 500, 750, 1000, and nothing after.");
    CBlockView* pBang =
        b.Block(CLSID_GenericPeriodicBang, "every 250 ms", POINT{60, 100}, {{kPeriod, Int(250)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pSum = b.Block(CLSID_MathRunningOperation, "sum of the last three", POINT{300, 100},
                               {{kWindow, Int(3)}, {kRunning, Int(kSum)}});
    LogLine(b, pSum, "sum of the last three counts: ", 100);
    CBlockView* pFirstFour = b.Block(CLSID_MathThreshCondition, "up to 4", POINT{180, 220},
                                     {{kCondition, Int(kAtMost)}, {kThreshold, Real(4.0)}});
    CBlockView* pShift = b.Block(CLSID_MathScalarUnaryOpBitwise, "times 16", POINT{300, 220},
                                 {{kOperation, Int(kLeftShift)}, {kValue, Int(4)}});
    CBlockView* pRescale = b.Block(CLSID_MathRescaler, "0..64 onto 0..1000", POINT{420, 220},
                                   {{kInputMax, Real(64.0)}, {kOutputMax, Real(1000.0)}});
    LogLine(b, pRescale, "rescaled: ", 220);
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pSum, 0);
    b.Link(pCount, 0, pFirstFour, 0);
    b.Link(pFirstFour, 0, pShift, 0);
    b.Link(pShift, 0, pRescale, 0);
    b.Label(RECT{140, 280, 700, 310},
            "ThreshCondition holds every count above 4 back: the blocks after it do not run.");
}

}  // namespace ztr::examples
