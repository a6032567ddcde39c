#include "zontara/app/editor/link_lists.h"

#include <algorithm>
#include <vector>

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

bool Contains(const std::vector<CObjectView*>& links, const CObjectView* pLink) {
    return std::find(links.begin(), links.end(), pLink) != links.end();
}

}  // namespace

bool JoinInputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock == nullptr || Contains(pBlock->GetInputLinks(), pLink)) {
        return false;
    }
    pBlock->AddInputLink(pLink);
    return true;
}

bool JoinOutputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock == nullptr || Contains(pBlock->GetOutputLinks(), pLink)) {
        return false;
    }
    pBlock->AddOutputLink(pLink);
    return true;
}

void LeaveInputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock != nullptr) {
        pBlock->RemoveInputLink(pLink);
    }
}

void LeaveOutputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock != nullptr) {
        pBlock->RemoveOutputLink(pLink);
    }
}

void MendLoadedLinkLists(const std::vector<CObjectView*>& objects) {
    for (CObjectView* pObject : objects) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            pBlock->DropForeignLinks();
        }
    }
    for (CObjectView* pObject : objects) {
        auto* pLink = dynamic_cast<CLinkView*>(pObject);
        if (pLink == nullptr) {
            continue;
        }
        if (auto* pDataLink = dynamic_cast<CBlockLinkView*>(pLink)) {
            if (JoinOutputLinks(pDataLink->GetSource(), pLink)) {
                pDataLink->GetSource()->NoteLinkJoined();
            }
        }
        if (JoinInputLinks(pLink->GetDestination(), pLink)) {
            pLink->GetDestination()->NoteLinkJoined();
        }
    }
}

}  // namespace ztr
