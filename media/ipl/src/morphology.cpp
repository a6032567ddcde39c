// Erosion, dilation, opening and closing over 3 × 3 neighbourhoods; pixels beyond the image's
// edges never win the minimum or maximum.
#include <opencv2/imgproc.hpp>

#include "operand.h"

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
    Guarded(func, [&] {
        const cv::Mat source = from.Gather(r.width, r.height);
        ProduceInto(func, to, source.size(), source.type(), from.image(), [&](cv::Mat& result) {
            cv::morphologyEx(source, result, operation,
                             cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)),
                             cv::Point(-1, -1), nIterations);
        });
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
