// Membership of a link in the link lists of a block, kept in one place: a link joins a list only
// when absent, and leaves it wherever it stands.
#pragma once

#include <vector>

class CBlockView;
class CObjectView;

namespace ztr {

// Whether the link joined the list (false: no block, or there already).
bool JoinInputLinks(CBlockView* pBlock, CObjectView* pLink);
bool JoinOutputLinks(CBlockView* pBlock, CObjectView* pLink);
void LeaveInputLinks(CBlockView* pBlock, CObjectView* pLink);
void LeaveOutputLinks(CBlockView* pBlock, CObjectView* pLink);
// After the object list of a load: every block's lists hold exactly the links that start or end
// at it. Entries of other blocks' links, doubled ones and ones in the wrong list go; a link its
// blocks' lists left out joins them, in list order (block records of version 8 name no links).
// The blocks count what was mended.
void MendLoadedLinkLists(const std::vector<CObjectView*>& objects);

}  // namespace ztr
