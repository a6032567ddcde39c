// How an example that runs unattended ends: the trigger's first output, delayed, fires a Quit
// block that never saves, so that a script running the example gets its files and its exit.
#pragma once

#include "platform/types.h"

class CBlockView;

namespace ztr::examples {

class ExampleBuilder;

// A TimeDelay labelled "<n> s later" fed by output 0 of pTrigger, and a Quit labelled "quit" whose
// QuitCMD it fires after nSeconds.
void QuitAfter(ExampleBuilder& b, CBlockView* pTrigger, int nSeconds, POINT delayAt, POINT quitAt);

}  // namespace ztr::examples
