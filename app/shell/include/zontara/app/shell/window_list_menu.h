// The Window menu's list of the open patch windows: below the menu's own items, after a
// separator, "&1 <title>" ... one item per window in the order they were opened, the active one
// checked; picking one activates its window. The list is made again each time the menu opens.
#pragma once

class QMdiArea;
class QMenu;

namespace ztr {

// The identifier the first window's item carries as its data (the next ones count up).
inline constexpr unsigned kFirstWindowListItem = 0xFF00;
// The most windows listed.
inline constexpr int kMostWindowListItems = 9;

// From now on the menu lists the area's windows whenever it opens.
void FollowOpenWindows(QMenu& menu, QMdiArea& area);
// Puts the list of the area's windows at the foot of the menu, in place of the one there.
void FillWindowList(QMenu& menu, QMdiArea& area);

}  // namespace ztr
