// The display window's geometry rules, free of any window: zoom, sizing with a locked aspect
// ratio, and where a new window goes.
#pragma once

#include "platform/types.h"

namespace ztr::sdk::gui {

// The smallest client size that sizing with a locked aspect ratio gives.
inline constexpr LONG kMinLockedClient = 20;

// The client size of zoom mode 1 to 5 (x1/4, x1/2, x1, x2, x4) for content of size source; FALSE
// for any other mode.
BOOL ZoomedClientSize(int mode, SIZE source, SIZE* client);

// The client size that user sizing from `before` to `proposed` ends with when the aspect ratio of
// `source` is locked. The dragged edge is told from what changed: the width alone (a side edge:
// the height follows), the height alone (top or bottom edge: the width follows) or both (a
// corner). Content without area locks nothing.
SIZE AspectLockedClientSize(SIZE before, SIZE proposed, SIZE source);

// The correction of dragging a corner: when (height x ratio) - width exceeds (width / ratio) -
// height the width follows the height, otherwise the height follows the width.
SIZE CornerCorrectedClientSize(SIZE client, SIZE source);

// A saved placement is used when its left edge lies at most 30 pixels outside the virtual
// screen's left or right edge and its top at most 20 pixels outside its top or bottom edge.
BOOL PlacementOnScreen(const RECT& normal, const RECT& virtualScreen);

// A random position for a window of size `window`: x = randomX mod (right edge - width), y alike.
// Where the window leaves no room it goes to 0 on that axis.
POINT RandomWindowPosition(unsigned randomX, unsigned randomY, const RECT& virtualScreen,
                           SIZE window);

}  // namespace ztr::sdk::gui
