// What the block-record tests share: the fixture, and the document's bytes up to the first block
// record.
#pragma once

#include "patch_view_fixture.h"
#include "record_bytes.h"

namespace blocktest {

using apptest::Bytes;
using BlockTest = apptest::PatchViewTest;

// The patch view's head with the count of objects, then the block class (index 3; the first block
// is index 4, the view index 2). The caller ends the document with Bytes::patchTail.
inline Bytes OwnerHead(WORD nBlocks = 1) {
    Bytes b;
    b.patchHead(nBlocks).newClass("CBlockView");
    return b;
}

}  // namespace blocktest
