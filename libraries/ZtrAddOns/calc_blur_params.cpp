#include "calc_blur_params.h"

namespace ztr::addons {

namespace {

struct Step {
    int dx;
    int dy;
};

constexpr Step kSteps[] = {{0, 0}, {0, -1}, {1, -1}, {1, 0},  {1, 1},
                           {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

BlurFilter ComputeBlurFilter(int radius, int direction, int speed, BlurRefusal* refusal) {
    *refusal = BlurRefusal::None;
    if (radius < 0) {
        *refusal = BlurRefusal::Radius;
    } else if (direction < 0 || direction > 8) {
        *refusal = BlurRefusal::Direction;
    } else if (speed < -radius || speed > radius) {
        *refusal = BlurRefusal::Speed;
    }
    if (*refusal != BlurRefusal::None) {
        return kNeutralBlur;
    }
    const Step step = kSteps[direction];
    const int size = 2 * radius + 1;
    return {size, size, radius + step.dx * speed, radius + step.dy * speed};
}

}  // namespace ztr::addons
