// The block tree's pictures, drawn here: a folder for a library, a block for a block type, a
// stacked pair of blocks for a macro; greyed while the item is hidden, brighter while selected.
#pragma once

#include <QtGui/QIcon>

namespace BlockTreeImages {

// Index: kind * 2 + hidden (kind: 0 library, 1 block type, 2 macro). The icon carries the normal
// picture and, for its Selected mode, the selected one.
QIcon Icon(int nIndex);

}  // namespace BlockTreeImages
