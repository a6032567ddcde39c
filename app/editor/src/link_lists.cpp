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

void JoinInputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock != nullptr && !Contains(pBlock->GetInputLinks(), pLink)) {
        pBlock->AddInputLink(pLink);
    }
}

void JoinOutputLinks(CBlockView* pBlock, CObjectView* pLink) {
    if (pBlock != nullptr && !Contains(pBlock->GetOutputLinks(), pLink)) {
        pBlock->AddOutputLink(pLink);
    }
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

void JoinLoadedLinks(const std::vector<CObjectView*>& objects) {
    for (CObjectView* pObject : objects) {
        auto* pLink = dynamic_cast<CLinkView*>(pObject);
        if (pLink == nullptr) {
            continue;
        }
        if (auto* pDataLink = dynamic_cast<CBlockLinkView*>(pLink)) {
            JoinOutputLinks(pDataLink->GetSource(), pLink);
        }
        JoinInputLinks(pLink->GetDestination(), pLink);
    }
}

}  // namespace ztr
