// Scaled conversion and the masked running average.
#include <opencv2/imgproc.hpp>

#include "media/ipl_accumulate.h"
#include "operand.h"

namespace ztr::ipl {
namespace {

using Inputs = std::vector<cv::Mat>;

// The non-zero elements of a one-channel mask image over width × height of its region; empty
// (reported) when the mask does not cover that much.
cv::Mat MaskOver(IplImage* image, int width, int height, const char* func) {
    const Operand mask(image, func);
    if (!mask.ok())
        return {};
    if (mask.channels() != 1 || mask.depth() == IPL_DEPTH_32F) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "a one-channel integer mask");
        return {};
    }
    if (mask.region().width < width || mask.region().height < height) {
        ZTR_IPL_FAIL(IPL_BadROISize, func, "the mask is smaller than the images");
        return {};
    }
    return mask.Gather(width, height) != 0;
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void cvConvertScale(IplImage* src, IplImage* dst, double scale, double shift) {
    Job job("cvConvertScale", {src}, dst, Rules{.sameDepth = false, .bitsAllowed = true});
    if (!job.ok())
        return;
    const int depth = job.destination().depth();
    // Without scaling each value only converts, which OpenCV's own conversion rounds and
    // saturates as the exact path does (but for the 1-bit and 32-bit integer targets).
    const bool plain = scale == 1.0 && shift == 0.0 && depth != IPL_DEPTH_1U &&
                       depth != IPL_DEPTH_32S && !job.source(0).bits();
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (plain) {
            in[0].convertTo(out, out.type());
            return;
        }
        cv::Mat scaled;
        in[0].convertTo(scaled, CV_64F, scale, shift);
        cv::Mat converted;
        ConvertForDepth(scaled, depth, &converted);
        converted.copyTo(out);
    });
}

void cvRunningAvg(IplImage* src, IplImage* acc, double alpha, IplImage* mask) {
    constexpr const char* kFunc = "cvRunningAvg";
    Job job(kFunc, {src, acc}, acc, Rules{.sameDepth = false});
    if (!job.ok())
        return;
    const int from = job.source(0).depth();
    if (job.destination().depth() != IPL_DEPTH_32F ||
        (from != IPL_DEPTH_8U && from != IPL_DEPTH_32F)) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "an 8-bit or float source into a float accumulator");
        return;
    }
    cv::Mat where;
    bool covered = mask == nullptr;
    if (!covered)
        Guarded(kFunc, [&] {
            where = MaskOver(mask, job.width(), job.height(), kFunc);
            covered = !where.empty();
        });
    if (!covered)
        return;
    job.Run([&](const Inputs& in, cv::Mat& out) {
        // The accumulator blended where it stands, without the copies of the general case.
        if (where.empty() && out.data == in[1].data) {
            cv::accumulateWeighted(in[0], out, alpha);
            return;
        }
        cv::Mat source;
        in[0].convertTo(source, CV_32F);
        cv::Mat blended;
        cv::addWeighted(in[1], 1.0 - alpha, source, alpha, 0.0, blended, CV_32F);
        if (out.data != in[1].data)
            in[1].copyTo(out);
        if (where.empty()) {
            blended.copyTo(out);
            return;
        }
        // Planar images come plane by plane, each one channel: the mask fits every plane.
        blended.copyTo(out, where);
    });
}
