#include "subimage_limits.h"

namespace ztr::extras {

int LimitParam(CZtrBlock* block, int ID, int value, int most) {
    block->SetParamFlags(ID, block->GetParamFlags(ID) | ZTRP_HASMAX_FLAG);
    block->SetIntegerMax(ID, most);
    block->NotifyParamChange(ID);
    return value > most ? most : value;
}

void UnlimitParam(CZtrBlock* block, int ID) {
    block->SetParamFlags(ID, block->GetParamFlags(ID) & ~ZTRP_HASMAX_FLAG);
    block->NotifyParamChange(ID);
}

}  // namespace ztr::extras
