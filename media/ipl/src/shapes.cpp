// Ellipses, polylines, polygons and the grey-level histogram: OpenCV 4's own calls on views of the
// images' regions.
#include <opencv2/imgproc.hpp>

#include <vector>

#include "media/ipl_shapes.h"
#include "operand.h"

namespace ztr::ipl {
namespace {

cv::Scalar PackedColour(int channels, int value) {
    if (channels == 1)
        return cv::Scalar(value);
    return cv::Scalar(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

cv::Mat DrawingView(IplImage* image, const char* func) {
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

// The non-empty polylines as OpenCV's contour lists; false (reported) for a negative count.
bool Contours(const IplPoint2D32s* points, const int* counts, int count,
              std::vector<std::vector<cv::Point>>* contours, const char* func) {
    if (count < 0 || (count > 0 && (points == nullptr || counts == nullptr))) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "no points");
        return false;
    }
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (counts[i] < 0) {
            ZTR_IPL_FAIL(IPL_StsBadArg, func, "negative point count");
            return false;
        }
        if (counts[i] == 0)
            continue;
        std::vector<cv::Point>& contour = contours->emplace_back();
        for (int k = 0; k < counts[i]; ++k, ++at)
            contour.emplace_back(points[at].x, points[at].y);
    }
    return true;
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplDrawEllipse(IplImage* image, int cx, int cy, int ax, int ay, double angle,
                    double startAngle, double endAngle, int value, int thickness, bool antiAliased,
                    int shift) {
    constexpr const char* kFunc = "iplDrawEllipse";
    cv::Mat view = DrawingView(image, kFunc);
    if (view.empty())
        return;
    Guarded(kFunc, [&] {
        cv::ellipse(view, {cx, cy}, {ax, ay}, angle, startAngle, endAngle,
                    PackedColour(view.channels(), value), antiAliased ? 1 : thickness,
                    antiAliased ? cv::LINE_AA : cv::LINE_8, antiAliased ? shift : 0);
    });
}

void iplDrawPolylines(IplImage* image, const IplPoint2D32s* points, const int* counts, int count,
                      bool closed, int value, int thickness, bool antiAliased, int shift) {
    constexpr const char* kFunc = "iplDrawPolylines";
    cv::Mat view = DrawingView(image, kFunc);
    std::vector<std::vector<cv::Point>> contours;
    if (view.empty() || !Contours(points, counts, count, &contours, kFunc) || contours.empty())
        return;
    Guarded(kFunc, [&] {
        cv::polylines(view, contours, closed, PackedColour(view.channels(), value),
                      antiAliased ? 1 : thickness, antiAliased ? cv::LINE_AA : cv::LINE_8,
                      antiAliased ? shift : 0);
    });
}

void iplFillPolygons(IplImage* image, const IplPoint2D32s* points, const int* counts, int count,
                     int value) {
    constexpr const char* kFunc = "iplFillPolygons";
    cv::Mat view = DrawingView(image, kFunc);
    std::vector<std::vector<cv::Point>> contours;
    if (view.empty() || !Contours(points, counts, count, &contours, kFunc) || contours.empty())
        return;
    Guarded(kFunc, [&] {
        cv::fillPoly(view, contours, PackedColour(view.channels(), value), cv::LINE_8);
    });
}

void iplGrayHistogram(IplImage* image, int bins, double* counts, bool accumulate) {
    constexpr const char* kFunc = "iplGrayHistogram";
    const Operand operand(image, kFunc);
    if (!operand.ok())
        return;
    if (bins < 1 || bins > 65536 || counts == nullptr) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "1 to 65536 bins");
        return;
    }
    if (operand.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, kFunc, "one-channel images only");
        return;
    }
    const int depth = operand.cvDepth();
    if (depth != CV_8U && depth != CV_16U) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "1-bit, 8-bit and 16-bit unsigned images only");
        return;
    }
    Guarded(kFunc, [&] {
        const cv::Mat values = operand.Gather(operand.region().width, operand.region().height);
        // One frame's counts are exact in OpenCV's float bins; the sum over frames is kept in
        // double, where it stays exact however long a run accumulates.
        cv::Mat frame;
        const int channel = 0;
        const float range[] = {0.0f, static_cast<float>(bins)};
        const float* ranges[] = {range};
        cv::calcHist(&values, 1, &channel, cv::Mat(), frame, 1, &bins, ranges, true, false);
        for (int i = 0; i < bins; ++i)
            counts[i] = (accumulate ? counts[i] : 0.0) + frame.at<float>(i);
    });
}
