// The interpolation code the rotation hands the image library for a combo index and the
// smooth-edge flag: nearest neighbour for an index the combo does not know.
#pragma once

namespace ztr::extras {

int RotateInterpolationCode(int index, bool smoothEdge);

}  // namespace ztr::extras
