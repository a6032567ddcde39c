// The application's grid rule, which places the ends of links (and pasted or moved objects) on
// the patch grid. The application sets the rule from its patch designer settings; the rule is the
// same for every patch of the process. GUI thread.
#pragma once

#include "platform/types.h"

struct CGridRule {
    BOOL bSnapToGrid = TRUE;
    int nGridWidth = 6;
    int nGridHeight = 6;
};

namespace ztr {

// x - (x mod width), and y' - (y' mod height) with y' = y + height / 2 (the half by an arithmetic
// shift, remainders with the sign of the dividend); the point unchanged while snapping is off or a
// grid size is not positive.
POINT SnapToGrid(POINT pt, const CGridRule& rule);
// The process's rule.
POINT SnapToGrid(POINT pt);
const CGridRule& GetGridRule();
void SetGridRule(const CGridRule& rule);

}  // namespace ztr
