// The box and pins of a block, from its block information alone, relative to the block's top-left
// corner. Kept apart from the block view so that the geometry has no window, font or component.
#pragma once

#include <vector>

#include "platform/types.h"

struct BlockLayoutInput {
    BOOL bHasIcons = FALSE;
    // The label's text extent in the block font; used only without icons.
    int nLabelWidth = 0;
    int nLabelHeight = 0;
    // The block paints itself in a rectangle of this size.
    BOOL bOwnerDrawn = FALSE;
    int nOwnerRectWidth = 0;
    int nOwnerRectHeight = 0;
    int nInputs = 0;
    int nOutputs = 0;
    int nExported = 0;
};

struct BlockLayout {
    RECT body{};
    // The body, with the strip of the output pins when there are outputs.
    RECT bounds{};
    // Inputs, then outputs, then exported parameters.
    std::vector<RECT> pins;
    RECT icon{};
    RECT paint{};
};

BlockLayout ComputeBlockLayout(const BlockLayoutInput& in);
