// The limits the sub-image blocks give their position parameters while the patch is initialised:
// a maximum that follows the connected images, shown by the editor, removed again at Done.
#pragma once

#include "zontara/sdk/block.h"

namespace ztr::extras {

// Gives parameter ID the maximum `most` (with its flag) and tells the host. Returns the value
// lowered to it when above, else the value as it was.
int LimitParam(CZtrBlock* block, int ID, int value, int most);
// Removes the maximum's flag of parameter ID and tells the host.
void UnlimitParam(CZtrBlock* block, int ID);

// `value` held to [lowest, highest].
inline int Clamp(int value, int lowest, int highest) {
    return value < lowest ? lowest : (value > highest ? highest : value);
}

}  // namespace ztr::extras
