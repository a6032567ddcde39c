// What both kinds of link ask of the objects at their ends: where a pin sits and whether a block's
// end is usable.
#pragma once

#include "platform/types.h"

class CBlockView;
class CObjectView;

namespace ztr {

// The snapped centre of a handle of the object ((0, 0) outside its handles); a negative handle
// number is 0.
POINT SnappedHandleCentre(const CObjectView* pObject, int nHandle);
// The parameter at a position of the block's exported list, -1 when there is none.
int ExportedParam(const CBlockView* pBlock, int nPosition);
// A block whose record restored its instance (a broken block has a placeholder).
bool IsLiveBlock(const CBlockView* pBlock);

}  // namespace ztr
