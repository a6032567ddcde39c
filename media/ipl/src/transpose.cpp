#include <opencv2/core.hpp>

#include "media/ipl_transpose.h"
#include "operand.h"

void iplTranspose(IplImage* src, IplImage* dst) {
    using namespace ztr::ipl;
    constexpr const char* kFunc = "iplTranspose";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    if (!from.ok() || !to.ok()) {
        return;
    }
    if (from.depth() != to.depth()) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "source and destination depths differ");
        return;
    }
    if (from.channels() != to.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, kFunc, "source and destination channel counts differ");
        return;
    }
    const Region& r = from.region();
    if (to.region().width < r.height || to.region().height < r.width) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "the destination region is smaller than the transpose");
        return;
    }
    if (r.width == 0 || r.height == 0) {
        return;
    }
    cv::Mat mask;
    if (!to.Mask(r.height, r.width, &mask, kFunc)) {
        return;
    }
    Guarded(kFunc, [&] {
        const cv::Mat source = from.Gather(r.width, r.height);
        cv::Mat target = mask.empty()
                             ? to.DirectTarget(cv::Size(r.height, r.width), source.type(), *src)
                             : cv::Mat();
        if (!target.empty()) {
            cv::transpose(source, target);
            return;
        }
        cv::Mat transposed;
        cv::transpose(source, transposed);
        to.Scatter(transposed, mask);
    });
}
