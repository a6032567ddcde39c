#include <opencv2/imgproc.hpp>

#include "media/ipl_matching.h"
#include "operand.h"

using namespace ztr::ipl;

namespace {

// The one-channel region of an image as a matrix matchTemplate takes: 8-bit unsigned and float
// as they are, 8-bit signed converted to float (OpenCV has no signed 8-bit matching).
bool Comparable(const Operand& operand, const char* func, cv::Mat* out) {
    if (operand.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "one channel only");
        return false;
    }
    if (operand.depth() != IPL_DEPTH_8U && operand.depth() != IPL_DEPTH_8S &&
        operand.depth() != IPL_DEPTH_32F) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "8-bit or float images only");
        return false;
    }
    const cv::Mat values = operand.Gather(operand.region().width, operand.region().height);
    if (operand.depth() == IPL_DEPTH_8S) {
        values.convertTo(*out, CV_32F);
    } else {
        *out = values;
    }
    return true;
}

cv::Scalar ColourOf(int channels, int value) {
    if (channels == 1)
        return cv::Scalar(value);
    return cv::Scalar(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

void iplMatchTemplate(IplImage* image, IplImage* pattern, IplImage* result, int method) {
    constexpr const char* kFunc = "iplMatchTemplate";
    const Operand in(image, kFunc);
    const Operand templ(pattern, kFunc);
    const Operand out(result, kFunc);
    if (!in.ok() || !templ.ok() || !out.ok())
        return;
    if (method < IPL_TM_SQDIFF || method > IPL_TM_CCOEFF_NORMED) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "unknown method");
        return;
    }
    if (in.depth() != templ.depth()) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "image and pattern of one depth");
        return;
    }
    if (out.depth() != IPL_DEPTH_32F || out.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "the result is one float channel");
        return;
    }
    const int width = in.region().width - templ.region().width + 1;
    const int height = in.region().height - templ.region().height + 1;
    if (width < 1 || height < 1) {
        ZTR_IPL_FAIL(IPL_BadROISize, kFunc, "the pattern is larger than the image");
        return;
    }
    if (out.region().width != width || out.region().height != height) {
        ZTR_IPL_FAIL(IPL_BadROISize, kFunc, "the result must be (W - w + 1) x (H - h + 1)");
        return;
    }
    cv::Mat source;
    cv::Mat model;
    if (!Comparable(in, kFunc, &source) || !Comparable(templ, kFunc, &model))
        return;
    Guarded(kFunc, [&] {
        cv::Mat target = out.DirectTarget({width, height}, CV_32F, *image);
        if (!target.empty()) {
            cv::Mat written = target;
            cv::matchTemplate(source, model, written, method);
            if (written.data != target.data)
                written.copyTo(target);
            return;
        }
        cv::Mat scores;
        cv::matchTemplate(source, model, scores, method);
        Deliver(out, scores, kFunc);
    });
}

void iplDrawCircle(IplImage* image, int cx, int cy, int radius, int value, int thickness) {
    constexpr const char* kFunc = "iplDrawCircle";
    const Operand operand(image, kFunc);
    if (!operand.ok())
        return;
    if (operand.bits()) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "1-bit images cannot be drawn on");
        return;
    }
    cv::Mat view = operand.View(operand.region().width, operand.region().height);
    if (view.empty()) {
        ZTR_IPL_FAIL(IPL_BadOrder, kFunc, "interleaved images only");
        return;
    }
    Guarded(kFunc, [&] {
        cv::circle(view, {cx, cy}, radius, ColourOf(view.channels(), value), thickness, cv::LINE_8);
    });
}
