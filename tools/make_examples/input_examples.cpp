#include "input_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "graph_clsids.h"
#include "io_clsids.h"
#include "math_clsids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kMousePeriod = 0;    // MouseInput "Period"
constexpr int kCapture = 0;        // KeyBoard "Cattura"
constexpr int kKeyDown = 2;        //   its "KeyDown" choice
constexpr int kExtractIndex = 0;   // ExtractWithIndex "Index"
constexpr int kExtractMode = 1;    //   "Mode", "Extract a row" is 0
constexpr int kScalarXLabel = 16;  // XvsY of scalars "XLabel"
constexpr int kScalarYLabel = 17;  //   "YLabel"

CParamValue Text(const char* text) {
    return CParamValue(std::string(text));
}

}  // namespace

void BuildInput(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Keyboard and mouse: the cursor position every 50 ms drawn in an X-Y graph, and the "
            "code of every key pressed, in whatever window (65 for A, 13 for Enter), shown in a "
            "string display and written to the message log. Needs an X11 session.");
    CBlockView* pMouse =
        b.Block(CLSID_IOMouseInput, "cursor", POINT{60, 100}, {{kMousePeriod, CParamValue(50)}});
    CBlockView* pGraph = b.Block(CLSID_XvsYGraph, "cursor path", POINT{240, 100},
                                 {{kScalarXLabel, Text("x")}, {kScalarYLabel, Text("y")}});
    b.Link(pMouse, 0, pGraph, 0);
    b.Link(pMouse, 1, pGraph, 1);
    CBlockView* pKeys = b.Block(CLSID_IOKeyBoard, "keys pressed", POINT{60, 240},
                                {{kCapture, CParamValue(kKeyDown)}});
    CBlockView* pRow = b.Block(CLSID_MathExtractWithIndex, "the code", POINT{200, 240},
                               {{kExtractIndex, CParamValue(0)}, {kExtractMode, CParamValue(0)}});
    CBlockView* pCode = b.Block(CLSID_MathMatrixToScalar, "as a number", POINT{340, 240});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{480, 240});
    CBlockView* pShow = b.Block(CLSID_GenericDisplay, "last key", POINT{620, 200});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{620, 300});
    b.Link(pKeys, 0, pRow, 0);
    b.Link(pRow, 0, pCode, 0);
    b.Link(pCode, 0, pText, 0);
    b.Link(pText, 0, pShow, 0);
    b.Link(pText, 0, pLog, 0);
}

}  // namespace ztr::examples
