// Resampling, mirroring, rotation and remapping. Coordinates count from the top-left of each
// region in memory rows; a result lands in the destination's region as far as it reaches.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "operand.h"
#include "surroundings.h"

namespace ztr::ipl {
namespace {

// OpenCV's interpolation codes carry the same numbers; supersampling is its area resampling.
// `warp`: supersampling is a resampling of its own, so warps take it as cubic.
bool InterpolationOf(int interpolate, int* flags, const char* func, bool warp = false) {
    if (interpolate < IPL_INTER_NN || interpolate > IPL_INTER_SUPER) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "interpolation");
        return false;
    }
    *flags = warp ? std::min(interpolate, IPL_INTER_CUBIC) : interpolate;
    return true;
}

// The source's values as an interpolation other than the nearest neighbour's reads them: in a
// depth OpenCV interpolates (Deliver rounds the result back).
cv::Mat ForInterpolation(const cv::Mat& values, int flags) {
    return flags == cv::INTER_NEAREST ? values : Widened(values);
}

bool SameLayout(const Operand& src, const Operand& dst, const char* func) {
    if (src.depth() != dst.depth()) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "the depths differ");
        return false;
    }
    if (src.channels() != dst.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return false;
    }
    return true;
}

// Which way a resampling may scale: zooming only enlarges, decimating only reduces.
enum class Direction { kAny, kUp, kDown };

void Rescale(const char* func, IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
             int interpolate, Direction direction) {
    const Operand from(src, func);
    const Operand to(dst, func);
    int flags = 0;
    if (!from.ok() || !to.ok() || !SameLayout(from, to, func) ||
        !InterpolationOf(interpolate, &flags, func))
        return;
    const bool up = xDst >= xSrc && yDst >= ySrc;
    const bool down = xDst <= xSrc && yDst <= ySrc;
    if (xDst <= 0 || xSrc <= 0 || yDst <= 0 || ySrc <= 0 || (direction == Direction::kUp && !up) ||
        (direction == Direction::kDown && !down)) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "scale fractions");
        return;
    }
    const Region& r = from.region();
    const int width = static_cast<int>(std::int64_t{r.width} * xDst / xSrc);
    const int height = static_cast<int>(std::int64_t{r.height} * yDst / ySrc);
    if (r.width == 0 || r.height == 0 || width == 0 || height == 0)
        return;
    Guarded(func, [&] {
        const cv::Mat source = ForInterpolation(from.Gather(r.width, r.height), flags);
        ProduceInto(func, to, cv::Size(width, height), source.type(), from.image(),
                    [&](cv::Mat& result) {
                        cv::resize(source, result, cv::Size(width, height),
                                   static_cast<double>(xDst) / xSrc,
                                   static_cast<double>(yDst) / ySrc, flags);
                    });
    });
}

// The destination's current values, as a warp that leaves unreached pixels alone starts from.
cv::Mat CurrentValues(const Operand& to) {
    return to.Gather(to.region().width, to.region().height).clone();
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplResize(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
               int interpolate) {
    Rescale("iplResize", src, dst, xDst, xSrc, yDst, ySrc, interpolate, Direction::kAny);
}

void iplZoom(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
             int interpolate) {
    Rescale("iplZoom", src, dst, xDst, xSrc, yDst, ySrc, interpolate, Direction::kUp);
}

void iplDecimate(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
                 int interpolate) {
    Rescale("iplDecimate", src, dst, xDst, xSrc, yDst, ySrc, interpolate, Direction::kDown);
}

void iplMirror(IplImage* src, IplImage* dst, int flipAxis) {
    constexpr const char* kFunc = "iplMirror";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    if (!from.ok() || !to.ok() || !SameLayout(from, to, kFunc))
        return;
    if (flipAxis < -1 || flipAxis > 1) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "flip axis");
        return;
    }
    const Region& r = from.region();
    if (r.width == 0 || r.height == 0)
        return;
    Guarded(kFunc, [&] {
        cv::Mat result;
        cv::flip(from.Gather(r.width, r.height), result, flipAxis);
        Deliver(to, result, kFunc);
    });
}

void iplGetRotateShift(double xCenter, double yCenter, double angle, double* xShift,
                       double* yShift) {
    if (!xShift || !yShift) {
        ZTR_IPL_FAIL(IPL_StsBadArg, "iplGetRotateShift", "no result pointers");
        return;
    }
    const double a = angle * CV_PI / 180.0;
    *xShift = xCenter - (xCenter * std::cos(a) + yCenter * std::sin(a));
    *yShift = yCenter - (-xCenter * std::sin(a) + yCenter * std::cos(a));
}

void iplRotate(IplImage* src, IplImage* dst, double angle, double xShift, double yShift,
               int interpolate) {
    constexpr const char* kFunc = "iplRotate";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    int flags = 0;
    const bool smooth = interpolate & IPL_SMOOTH_EDGE;
    if (!from.ok() || !to.ok() || !SameLayout(from, to, kFunc) ||
        !InterpolationOf(interpolate & ~IPL_SMOOTH_EDGE, &flags, kFunc, true))
        return;
    const Region& r = from.region();
    if (r.width == 0 || r.height == 0 || to.region().width == 0 || to.region().height == 0)
        return;
    Guarded(kFunc, [&] {
        const double a = angle * CV_PI / 180.0;
        const cv::Matx23d forward(std::cos(a), std::sin(a), xShift, -std::sin(a), std::cos(a),
                                  yShift);
        const cv::Mat gathered = from.Gather(r.width, r.height);
        if (!smooth) {
            // Straight into the destination where nothing is widened and no memory is shared:
            // the pixels the rotation leaves keep their values, as the copy below keeps them.
            const cv::Size size(to.region().width, to.region().height);
            cv::Mat direct = ForInterpolation(gathered, flags).data == gathered.data
                                 ? to.DirectTarget(size, gathered.type(), *src)
                                 : cv::Mat();
            if (!direct.empty()) {
                cv::warpAffine(gathered, direct, forward, size, flags, cv::BORDER_TRANSPARENT);
                return;
            }
        }
        const cv::Mat source = ForInterpolation(gathered, flags).clone();
        cv::Mat result = CurrentValues(to);
        if (!smooth) {
            result = ForInterpolation(result, flags);
            cv::warpAffine(source, result, forward, result.size(), flags, cv::BORDER_TRANSPARENT);
            Deliver(to, result, kFunc);
            return;
        }
        // Smoothed edges: the rotated image fades out over its outermost pixel, each destination
        // pixel there taking the image by the share of it that the image covers (the linear
        // interpolation of a full coverage with none beyond it) and keeping its own value for
        // the rest.
        cv::Mat coverage;
        cv::warpAffine(cv::Mat(source.size(), CV_64F, cv::Scalar(1)), coverage, forward,
                       result.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
        // The interpolation's weights add up to 1 only within rounding: inside is inside.
        coverage.setTo(1.0, coverage > 1.0 - 1e-6);
        coverage.setTo(0.0, coverage < 1e-6);
        cv::Mat rotated;
        cv::warpAffine(source, rotated, forward, result.size(), flags, cv::BORDER_REPLICATE);
        cv::Mat image;
        cv::Mat before;
        rotated.convertTo(image, CV_64F);
        result.convertTo(before, CV_64F);
        const std::vector<cv::Mat> shares(static_cast<std::size_t>(image.channels()), coverage);
        cv::Mat share;
        cv::merge(shares, share);
        cv::Mat blended = image.mul(share) + before.mul(cv::Scalar::all(1) - share);
        Deliver(to, blended, kFunc);
    });
}

void iplRemap(IplImage* src, IplImage* xMap, IplImage* yMap, IplImage* dst, int interpolate) {
    constexpr const char* kFunc = "iplRemap";
    const Operand from(src, kFunc);
    const Operand xs(xMap, kFunc);
    const Operand ys(yMap, kFunc);
    const Operand to(dst, kFunc);
    int flags = 0;
    if (!from.ok() || !xs.ok() || !ys.ok() || !to.ok() || !SameLayout(from, to, kFunc) ||
        !InterpolationOf(interpolate, &flags, kFunc, true))
        return;
    if (xs.depth() != IPL_DEPTH_32F || ys.depth() != IPL_DEPTH_32F || xs.channels() != 1 ||
        ys.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "maps are one channel of float");
        return;
    }
    const Region& r = from.region();
    const int width = std::min({to.region().width, xs.region().width, ys.region().width});
    const int height = std::min({to.region().height, xs.region().height, ys.region().height});
    if (r.width == 0 || r.height == 0 || width == 0 || height == 0)
        return;
    Guarded(kFunc, [&] {
        cv::Mat result =
            ForInterpolation(CurrentValues(to)(cv::Rect(0, 0, width, height)), flags).clone();
        cv::remap(ForInterpolation(from.Gather(r.width, r.height), flags).clone(), result,
                  xs.Gather(width, height), ys.Gather(width, height), flags,
                  cv::BORDER_TRANSPARENT);
        Deliver(to, result, kFunc);
    });
}
