// Membership of a link in the link lists of a block, kept in one place: a link joins a list only
// when absent, and leaves it wherever it stands.
#pragma once

#include <vector>

class CBlockView;
class CObjectView;

namespace ztr {

void JoinInputLinks(CBlockView* pBlock, CObjectView* pLink);
void JoinOutputLinks(CBlockView* pBlock, CObjectView* pLink);
void LeaveInputLinks(CBlockView* pBlock, CObjectView* pLink);
void LeaveOutputLinks(CBlockView* pBlock, CObjectView* pLink);
// Every link of a loaded object list joins the lists of the blocks at its ends, in list order,
// unless it is there already: block records of version 8 name no links.
void JoinLoadedLinks(const std::vector<CObjectView*>& objects);

}  // namespace ztr
