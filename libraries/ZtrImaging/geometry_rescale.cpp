#include "geometry_rescale.h"

#include "truncation.h"

namespace ztr::imaging {

int RescaledSide(int side, double factor, bool divide) {
    // A factor of 0 or NaN for a decimation would divide into infinity or NaN: no image either.
    if (!(factor > 0.0))
        return 0;
    return TruncateToInt(divide ? side / factor : side * factor);
}

}  // namespace ztr::imaging
