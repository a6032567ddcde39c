#include "quit_after.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kDelay = 0;          // TimeDelay
constexpr int kQuitSaveMode = 0;   // Quit
constexpr int kQuitNeverSave = 2;  //   its "NeverSave" choice
constexpr int kQuitCommand = 3;    // Quit

}  // namespace

void QuitAfter(ExampleBuilder& b, CBlockView* pTrigger, int nSeconds, POINT delayAt, POINT quitAt) {
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, std::to_string(nSeconds) + " s later",
                                 delayAt, {{kDelay, CParamValue(nSeconds * 1000)}});
    CBlockView* pQuit =
        b.Block(CLSID_GenericQuit, "quit", quitAt, {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pTrigger, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
}

}  // namespace ztr::examples
