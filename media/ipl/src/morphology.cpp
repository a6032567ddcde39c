// Erosion, dilation, opening and closing over 3 × 3 neighbourhoods; pixels beyond the image's
// edges never win the minimum or maximum, and a region inside the image sees its real neighbours
// through every step (an opening of a region is the opening of the image, seen in the region).
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

#include "operand.h"
#include "surroundings.h"

namespace ztr::ipl {
namespace {

void Morphology(const char* func, IplImage* src, IplImage* dst, int nIterations, int operation) {
    const Operand from(src, func);
    const Operand to(dst, func);
    if (!from.ok() || !to.ok())
        return;
    if (from.depth() != to.depth()) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "the depths differ");
        return;
    }
    if (from.channels() != to.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return;
    }
    if (nIterations < 0) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "iterations");
        return;
    }
    const Region& r = from.region();
    if (r.width == 0 || r.height == 0)
        return;
    const IplImage& image = from.image();
    const bool whole = r.width == image.width && r.height == image.height;
    const bool viewed = !from.View(r.width, r.height).empty();
    const bool twoSteps = operation == cv::MORPH_OPEN || operation == cv::MORPH_CLOSE;
    auto morph = [&](const cv::Mat& source, cv::Mat& result) {
        cv::morphologyEx(source, result, operation,
                         cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)),
                         cv::Point(-1, -1), nIterations);
    };
    Guarded(func, [&] {
        const int depth = CvDepthOf(from.depth());
        if (!NeedsWidening(depth) && (whole || (viewed && !twoSteps))) {
            // OpenCV reads a view's real neighbours, but its second step sees only the first
            // step's result for the region: fine for the whole image or one step on a view.
            const cv::Mat source = from.Gather(r.width, r.height);
            // In place, OpenCV buffers the rows it still reads: no copy of the image is needed.
            if (cv::Mat same = to.SameMemory(source); !same.empty()) {
                morph(source, same);
                return;
            }
            ProduceInto(func, to, source.size(), source.type(), from.image(),
                        [&](cv::Mat& result) { morph(source, result); });
            return;
        }
        // Every step reaches nIterations pixels: with that much of the image around the region
        // for each step, the steps' results in the region are those of the whole image.
        const int reach = static_cast<int>(std::min<std::int64_t>(
            std::int64_t{nIterations} * (twoSteps ? 2 : 1), std::max(image.width, image.height)));
        const Surroundings around = Surround(from, ReachOf(reach), kImageEdge);
        cv::Mat result;
        morph(Widened(around.values), result);
        Deliver(to, result(around.region), func);
    });
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplErode(IplImage* src, IplImage* dst, int nIterations) {
    Morphology("iplErode", src, dst, nIterations, cv::MORPH_ERODE);
}

void iplDilate(IplImage* src, IplImage* dst, int nIterations) {
    Morphology("iplDilate", src, dst, nIterations, cv::MORPH_DILATE);
}

void iplOpen(IplImage* src, IplImage* dst, int nIterations) {
    Morphology("iplOpen", src, dst, nIterations, cv::MORPH_OPEN);
}

void iplClose(IplImage* src, IplImage* dst, int nIterations) {
    Morphology("iplClose", src, dst, nIterations, cv::MORPH_CLOSE);
}
