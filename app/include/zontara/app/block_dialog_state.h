// The state of a block's dialog that the patch file keeps with each block: whether it was open,
// where, and how its pages stood. The block view keeps it until the dialog takes it.
#pragma once

#include "platform/types.h"

class CArchive;

namespace ztr {

struct BlockDialogState {
    DWORD dwOpen = 0;
    RECT rcWindow{};
    DWORD dwValues[4] = {0, 1, 1, 0};
    LONG lLast = -1;

    // DWORD 1 (not tested on loading), then the fields in order.
    void Serialize(CArchive& ar);
};

}  // namespace ztr
