// The motion blur's filter: from a radius R, a compass direction and a speed S, a square of
// 2R + 1 cells whose anchor lies S cells from the centre against the direction of motion.
#pragma once

namespace ztr::addons {

struct BlurFilter {
    int rows;
    int columns;
    int anchorX;
    int anchorY;
    bool operator==(const BlurFilter&) const = default;
};

// One cell: no blur.
inline constexpr BlurFilter kNeutralBlur{1, 1, 0, 0};

enum class BlurRefusal { None, Radius, Direction, Speed };

// The filter of (radius, direction, speed), or the neutral one with the reason for refusing it.
// Direction 0 keeps the anchor at the centre; 1 to 8 go round from N to NW (y grows downwards).
BlurFilter ComputeBlurFilter(int radius, int direction, int speed, BlurRefusal* refusal);

}  // namespace ztr::addons
