// Where the program's windows go. The program places the windows that blocks open beside the
// ones already open; a window that carries this property (a Qt dynamic property, set true) is at
// a place the user chose, as a block's window shown again where the patch last had it, and the
// program leaves it there.
#pragma once

namespace ztr {

inline constexpr const char* kUserPlacedWindowProperty = "_ztr_user_placed";

// A block's window shown again where its patch last had it (set true with the property above):
// the patch may have been saved on a larger screen, so the program moves such a window onto the
// screen when it does not lie inside the screen's available area.
inline constexpr const char* kRestoredWindowProperty = "_ztr_restored_place";

// The client rectangle (a QRect in screen coordinates) the program itself last gave a block's
// window. A window there is where the program put it, not where the user did: its block keeps
// the place its patch had, and the patch is not changed by it.
inline constexpr const char* kProgramPlaceProperty = "_ztr_program_place";

}  // namespace ztr
