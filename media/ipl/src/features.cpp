// Edges, corners, optical flow and drawing: OpenCV 4's own calls on views of the images' regions.
// OpenCV 1's dense Lucas-Kanade has no OpenCV 4 counterpart and is written here on its filters.
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <vector>

#include "media/ipl_features.h"
#include "operand.h"

namespace ztr::ipl {
namespace {

// An 8-bit image's region as a view of the given channels (0: any of 1 or 3); empty (reported)
// for any other image.
cv::Mat View8U(IplImage* image, const char* func, int channels) {
    const Operand operand(image, func);
    if (!operand.ok())
        return {};
    if (operand.depth() != IPL_DEPTH_8U || (channels != 0 && operand.channels() != channels) ||
        (channels == 0 && operand.channels() != 1 && operand.channels() != 3)) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "8-bit images of the supported channels only");
        return {};
    }
    cv::Mat view = operand.View(operand.region().width, operand.region().height);
    if (view.empty())
        ZTR_IPL_FAIL(IPL_BadOrder, func, "interleaved images only");
    return view;
}

cv::Mat Grey(const cv::Mat& view) {
    if (view.channels() == 1)
        return view;
    cv::Mat grey;
    cv::cvtColor(view, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Scalar ColourOf(int channels, int value) {
    if (channels == 1)
        return cv::Scalar(value);
    return cv::Scalar(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Any interleaved image with a drawable depth, as a view.
cv::Mat DrawableView(IplImage* image, const char* func) {
    const Operand operand(image, func);
    if (!operand.ok())
        return {};
    if (operand.bits()) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "1-bit images cannot be drawn on");
        return {};
    }
    cv::Mat view = operand.View(operand.region().width, operand.region().height);
    if (view.empty())
        ZTR_IPL_FAIL(IPL_BadOrder, func, "interleaved images only");
    return view;
}

cv::TermCriteria Criteria(int maxIterations, double epsilon) {
    int type = cv::TermCriteria::COUNT;
    if (epsilon > 0)
        type |= cv::TermCriteria::EPS;
    return {type, maxIterations, epsilon};
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplCanny(IplImage* src, IplImage* dst, double lowThreshold, double highThreshold,
              int aperture) {
    constexpr const char* kFunc = "iplCanny";
    const cv::Mat in = View8U(src, kFunc, 1);
    const cv::Mat out = in.empty() ? cv::Mat() : View8U(dst, kFunc, 1);
    if (out.empty())
        return;
    if (in.size() != out.size()) {
        ZTR_IPL_FAIL(IPL_BadImageSize, kFunc, "source and destination of one size");
        return;
    }
    Guarded(kFunc, [&] {
        // Written straight into the destination's view, which has the result's size and type.
        cv::Mat edges = out;
        cv::Canny(in, edges, lowThreshold, highThreshold, aperture);
        if (edges.data != out.data)
            edges.copyTo(out);
    });
}

void iplFindCornerSubPix(IplImage* image, IplPoint2D32f* corners, int count, int halfWinX,
                         int halfWinY, int zeroZoneX, int zeroZoneY, int maxIterations,
                         double epsilon) {
    constexpr const char* kFunc = "iplFindCornerSubPix";
    if (corners == nullptr || count <= 0)
        return;
    const cv::Mat view = View8U(image, kFunc, 0);
    if (view.empty())
        return;
    Guarded(kFunc, [&] {
        std::vector<cv::Point2f> points(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            points[static_cast<std::size_t>(i)] = {corners[i].x, corners[i].y};
        cv::cornerSubPix(Grey(view), points, cv::Size(halfWinX, halfWinY),
                         cv::Size(zeroZoneX, zeroZoneY), Criteria(maxIterations, epsilon));
        for (int i = 0; i < count; ++i)
            corners[i] = {points[static_cast<std::size_t>(i)].x,
                          points[static_cast<std::size_t>(i)].y};
    });
}

void iplCalcOpticalFlowPyrLK(IplImage* prev, IplImage* curr, const IplPoint2D32f* prevPoints,
                             IplPoint2D32f* currPoints, int count, int winX, int winY, int levels,
                             unsigned char* status, int maxIterations, double epsilon) {
    constexpr const char* kFunc = "iplCalcOpticalFlowPyrLK";
    if (prevPoints == nullptr || currPoints == nullptr || status == nullptr || count <= 0)
        return;
    const cv::Mat a = View8U(prev, kFunc, 0);
    const cv::Mat b = a.empty() ? cv::Mat() : View8U(curr, kFunc, 0);
    if (b.empty())
        return;
    if (a.size() != b.size() || a.type() != b.type()) {
        ZTR_IPL_FAIL(IPL_BadImageSize, kFunc, "two images of one size and format");
        return;
    }
    Guarded(kFunc, [&] {
        std::vector<cv::Point2f> from(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            from[static_cast<std::size_t>(i)] = {prevPoints[i].x, prevPoints[i].y};
        std::vector<cv::Point2f> to;
        std::vector<uchar> found;
        std::vector<float> error;
        cv::calcOpticalFlowPyrLK(a, b, from, to, found, error, cv::Size(winX, winY), levels,
                                 Criteria(maxIterations, epsilon));
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            currPoints[i] = {to[k].x, to[k].y};
            status[i] = found[k] != 0 ? 1 : 0;
        }
    });
}

void iplCalcOpticalFlowLK(IplImage* first, IplImage* second, int winX, int winY, IplImage* velX,
                          IplImage* velY) {
    constexpr const char* kFunc = "iplCalcOpticalFlowLK";
    const cv::Mat a = View8U(first, kFunc, 1);
    const cv::Mat b = a.empty() ? cv::Mat() : View8U(second, kFunc, 1);
    if (b.empty())
        return;
    const Operand vx(velX, kFunc);
    const Operand vy(velY, kFunc);
    if (!vx.ok() || !vy.ok())
        return;
    if (vx.depth() != IPL_DEPTH_32F || vy.depth() != IPL_DEPTH_32F || vx.channels() != 1 ||
        vy.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "velocities are one-channel 32-bit float images");
        return;
    }
    cv::Mat outX = vx.View(a.cols, a.rows);
    cv::Mat outY = vy.View(a.cols, a.rows);
    if (a.size() != b.size() || vx.region().width != a.cols || vx.region().height != a.rows ||
        vy.region().width != a.cols || vy.region().height != a.rows || outX.empty() ||
        outY.empty()) {
        ZTR_IPL_FAIL(IPL_BadImageSize, kFunc, "images and velocities of one size");
        return;
    }
    if (winX <= 0 || winY <= 0 || winX % 2 == 0 || winY % 2 == 0) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "odd window sizes");
        return;
    }
    Guarded(kFunc, [&] {
        cv::Mat fa;
        cv::Mat fb;
        a.convertTo(fa, CV_32F);
        b.convertTo(fb, CV_32F);
        cv::Mat gx;
        cv::Mat gy;
        cv::Sobel(fa, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
        cv::Sobel(fa, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
        const cv::Mat gt = fb - fa;
        const cv::Size window(winX, winY);
        auto windowSum = [&](const cv::Mat& product) {
            cv::Mat sum;
            cv::boxFilter(product, sum, CV_32F, window, cv::Point(-1, -1), false,
                          cv::BORDER_REPLICATE);
            return sum;
        };
        const cv::Mat sxx = windowSum(gx.mul(gx));
        const cv::Mat sxy = windowSum(gx.mul(gy));
        const cv::Mat syy = windowSum(gy.mul(gy));
        const cv::Mat sxt = windowSum(gx.mul(gt));
        const cv::Mat syt = windowSum(gy.mul(gt));
        // Below this determinant the window's gradients span one direction or none.
        constexpr double kFlat = 1e-6;
        for (int y = 0; y < a.rows; ++y) {
            float* ox = outX.ptr<float>(y);
            float* oy = outY.ptr<float>(y);
            for (int x = 0; x < a.cols; ++x) {
                const double xx = sxx.at<float>(y, x);
                const double xy = sxy.at<float>(y, x);
                const double yy = syy.at<float>(y, x);
                const double xt = sxt.at<float>(y, x);
                const double yt = syt.at<float>(y, x);
                const double det = xx * yy - xy * xy;
                if (det <= kFlat) {
                    ox[x] = 0;
                    oy[x] = 0;
                    continue;
                }
                ox[x] = static_cast<float>((-yy * xt + xy * yt) / det);
                oy[x] = static_cast<float>((xy * xt - xx * yt) / det);
            }
        }
    });
}

void iplDrawLine(IplImage* image, int x1, int y1, int x2, int y2, int value, int thickness) {
    constexpr const char* kFunc = "iplDrawLine";
    cv::Mat view = DrawableView(image, kFunc);
    if (view.empty())
        return;
    Guarded(kFunc, [&] {
        cv::line(view, {x1, y1}, {x2, y2}, ColourOf(view.channels(), value), thickness, cv::LINE_8);
    });
}

void iplDrawRectangle(IplImage* image, int x1, int y1, int x2, int y2, int value, int thickness) {
    constexpr const char* kFunc = "iplDrawRectangle";
    cv::Mat view = DrawableView(image, kFunc);
    if (view.empty())
        return;
    Guarded(kFunc, [&] {
        cv::rectangle(view, {x1, y1}, {x2, y2}, ColourOf(view.channels(), value), thickness,
                      cv::LINE_8);
    });
}
