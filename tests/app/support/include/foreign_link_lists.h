// A patch file of block records of version 7 whose link lists name links that are not their
// blocks' own, as a damaged or hand-edited file has them. Three blocks, each with (at least) one
// output: an active one K and two passive ones A and B with one input each. Link L0 runs from K's
// output 0 into A's input 0, L1 from A's output 0 into B's input 0, and L2 from A's output 5,
// which no block has, into B's input 0, so that loading drops it as hanging. The lists: K's
// output list names L0, L1 and L2 and its input list L1 (links of other blocks); A's output list
// names L1 twice and L2, its input list L2 (an output link) and not L0; B's lists are swapped (L1
// and L2 as outputs, no input). The object list is K, A, B, L0, L1, L2.
#pragma once

#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace apptest {

std::vector<BYTE> ForeignLinkListsPatch(const GUID& active, const GUID& passive);

// The entries that loading must drop or add to give each block exactly its own links: K 3 (L1
// and L2 as outputs, L1 as input), A 3 (L1 doubled, L2 as input, L0 added), B 4 (two dropped,
// two added).
inline constexpr int kForeignLinkListRepairs = 10;

}  // namespace apptest
