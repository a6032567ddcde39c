#include "zontara/app/editor/link_ends.h"

#include <algorithm>
#include <vector>

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_geometry.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

POINT SnappedHandleCentre(const CObjectView* pObject, int nHandle) {
    nHandle = std::max(nHandle, 0);
    if (pObject == nullptr || nHandle >= std::min(pObject->GetHandleCount(),
                                                  static_cast<int>(pObject->GetHandles().size()))) {
        return POINT{0, 0};
    }
    return SnapToGrid(RectCentre(pObject->GetHandles()[static_cast<size_t>(nHandle)]));
}

int ExportedParam(const CBlockView* pBlock, int nPosition) {
    const std::vector<LONG>& exported = pBlock->GetExported();
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= exported.size()) {
        return -1;
    }
    return exported[static_cast<size_t>(nPosition)];
}

bool IsLiveBlock(const CBlockView* pBlock) {
    return pBlock != nullptr && !pBlock->IsBroken() && pBlock->GetBlockInstance() != nullptr;
}

}  // namespace ztr
