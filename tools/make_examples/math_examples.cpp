#include "math_examples.h"

#include "example_builder.h"
#include "generic_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kPeriod = 0;           // PeriodicBang
constexpr int kTimingType = 0;       // TimingInfo
constexpr int kTimingCounter = 3;    //   its "Counter" choice
constexpr int kFromIntBase = 2;      // FromScalar
constexpr int kPrefix = 0;           // Concatenate
constexpr int kPostfix = 1;          // Concatenate
constexpr int kFormula = 0;          // UnaryGenericFunction "f(x)"
constexpr int kBinaryOperation = 0;  // BinaryOp "Operation"
constexpr int kAdd = 0;              //   its "Add" choice

}  // namespace

void BuildMathFormula(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 660, 60},
            "Formula: counts four times a second, squares the count with a formula block, adds "
            "the count again with a BinaryOp and prints n^2 + n to the message log; a "
            "ScalarDisplay shows the last value on the patch.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 250 ms", POINT{60, 100},
                                {{kPeriod, CParamValue(250)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pSquare = b.Block(CLSID_UnaryGenericFunction, "n squared", POINT{300, 100},
                                  {{kFormula, CParamValue(std::string("x^2"))}});
    CBlockView* pSum =
        b.Block(CLSID_BinaryOp, "plus n", POINT{420, 100}, {{kBinaryOperation, CParamValue(kAdd)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, 100},
                                {{kFromIntBase, CParamValue(0)}});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "line", POINT{660, 100},
                                {{kPrefix, CParamValue(std::string("n^2 + n: "))},
                                 {kPostfix, CParamValue(std::string(""))}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{780, 100});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pSquare, 0);
    b.Link(pSquare, 0, pSum, 0);
    b.Link(pCount, 0, pSum, 1);
    b.Link(pSum, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
    CBlockView* pShow = b.Block(CLSID_ScalarDisplay, "shown on the patch", POINT{540, 200});
    b.Link(pSum, 0, pShow, 0);
}

void BuildMathGraph(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 660, 60},
            "Graph: counts ten times a second, makes a wave of the count with a formula block "
            "and plots it in a GraphDisplay window (Ctrl+Alt+L there lists the last values); "
            "the message log shows each value.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 100 ms", POINT{60, 100},
                                {{kPeriod, CParamValue(100)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pWave = b.Block(CLSID_UnaryGenericFunction, "a wave", POINT{300, 100},
                                {{kFormula, CParamValue(std::string("50 + 40*sin(x/5)"))}});
    CBlockView* pGraph = b.Block(CLSID_GraphDisplay, "the wave plotted", POINT{420, 100});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 200},
                                {{kFromIntBase, CParamValue(0)}});
    CBlockView* pLine = b.Block(
        CLSID_GenericConcatenate, "line", POINT{420, 200},
        {{kPrefix, CParamValue(std::string("wave: "))}, {kPostfix, CParamValue(std::string(""))}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{540, 200});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pWave, 0);
    b.Link(pWave, 0, pGraph, 0);
    b.Link(pWave, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
}

}  // namespace ztr::examples
