#include "graph_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "graph_clsids.h"
#include "math_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kPeriod = 0;         // PeriodicBang
constexpr int kTimingType = 0;     // TimingInfo
constexpr int kTimingCounter = 3;  //   its "Counter" choice
constexpr int kFormula = 0;        // UnaryGenericFunction "f(x)"
constexpr int kMatrixRows = 1;     // ScalarToMatrix "Num Rows"
constexpr int kMatrixColumns = 2;  // ScalarToMatrix "Num Columns"
constexpr int kTimeYLabel = 16;    // XvsTime "YLabel"
constexpr int kVectorXLabel = 14;  // XvsY of vectors "XLabel"
constexpr int kVectorYLabel = 15;  //   "YLabel"
constexpr int kScalarXLabel = 16;  // XvsY of scalars "XLabel"
constexpr int kScalarYLabel = 17;  //   "YLabel"

CParamValue Text(const char* text) {
    return CParamValue(std::string(text));
}

}  // namespace

void BuildGraphs(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Graphs: a count every 20 ms makes a sine and a cosine (amplitude 80, a turn every "
            "63 counts). XvsTime plots the sine against time, the scalar XvsY the cosine against "
            "the sine (a circle), and the vector XvsY the last fifty of each against each other.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 20 ms", POINT{60, 120},
                                {{kPeriod, CParamValue(20)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{180, 120},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pSine = b.Block(CLSID_UnaryGenericFunction, "sine", POINT{300, 80},
                                {{kFormula, Text("80*sin(x/10)")}});
    CBlockView* pCosine = b.Block(CLSID_UnaryGenericFunction, "cosine", POINT{300, 180},
                                  {{kFormula, Text("80*cos(x/10)")}});
    CBlockView* pTime = b.Block(CLSID_XvsTimeGraph, "sine against time", POINT{480, 80},
                                {{kTimeYLabel, Text("sine")}});
    CBlockView* pCircle = b.Block(CLSID_XvsYGraph, "cosine against sine", POINT{480, 180},
                                  {{kScalarXLabel, Text("sine")}, {kScalarYLabel, Text("cosine")}});
    CBlockView* pSines =
        b.Block(CLSID_MathScalarToMatrix, "last 50 sines", POINT{420, 280},
                {{kMatrixRows, CParamValue(1)}, {kMatrixColumns, CParamValue(50)}});
    CBlockView* pCosines =
        b.Block(CLSID_MathScalarToMatrix, "last 50 cosines", POINT{420, 360},
                {{kMatrixRows, CParamValue(1)}, {kMatrixColumns, CParamValue(50)}});
    CBlockView* pVectors =
        b.Block(CLSID_MtrXvsYGraph, "vectors against each other", POINT{600, 320},
                {{kVectorXLabel, Text("sines")}, {kVectorYLabel, Text("cosines")}});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pSine, 0);
    b.Link(pCount, 0, pCosine, 0);
    b.Link(pSine, 0, pTime, 0);
    b.Link(pSine, 0, pCircle, 0);
    b.Link(pCosine, 0, pCircle, 1);
    b.Link(pSine, 0, pSines, 0);
    b.Link(pCosine, 0, pCosines, 0);
    b.Link(pSines, 0, pVectors, 0);
    b.Link(pCosines, 0, pVectors, 1);
}

}  // namespace ztr::examples
