// Where the program's windows go. The program places the windows that blocks open beside the
// ones already open; a window that carries this property (a Qt dynamic property, set true) is at
// a place the user chose, as a block's window shown again where the patch last had it, and the
// program leaves it there.
#pragma once

namespace ztr {

inline constexpr const char* kUserPlacedWindowProperty = "_ztr_user_placed";

}  // namespace ztr
