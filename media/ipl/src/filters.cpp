// Neighbourhood filters. A source region inside the image sees its real neighbours; beyond the
// image's edges the image's top border mode applies (constant 0, replicate, reflect or wrap round
// the whole image). For the minimum and maximum a constant border never wins.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#include "gaussian_5x5.h"
#include "operand.h"
#include "surroundings.h"

namespace ztr::ipl {
namespace {

struct Neighbourhood {
    cv::Size size;
    cv::Point anchor;
};

// The source region and its layout checks, shared by every filter.
bool Prepare(const char* func, const Operand& from, const Operand& to) {
    if (!from.ok() || !to.ok())
        return false;
    if (from.bits() || from.depth() != to.depth()) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "equal depths other than 1-bit");
        return false;
    }
    if (from.channels() != to.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return false;
    }
    return true;
}

bool NeighbourhoodOf(int nCols, int nRows, int anchorX, int anchorY, Neighbourhood* n,
                     const char* func) {
    if (nCols < 1 || nRows < 1 || anchorX < 0 || anchorY < 0 || anchorX >= nCols ||
        anchorY >= nRows) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "neighbourhood size or anchor");
        return false;
    }
    *n = Neighbourhood{cv::Size(nCols, nRows), cv::Point(anchorX, anchorY)};
    return true;
}

int BorderOf(const IplImage& image) {
    switch (image.BorderMode[0]) {
        case IPL_BORDER_REPLICATE:
            return cv::BORDER_REPLICATE;
        case IPL_BORDER_REFLECT:
            return cv::BORDER_REFLECT;
        case IPL_BORDER_WRAP:
            return cv::BORDER_WRAP;
        default:
            return cv::BORDER_CONSTANT;
    }
}

// Runs `filter(source, result, border)` over the source region and delivers the result.
template <class Filter>
void Apply(const char* func, const Operand& from, const Operand& to, Filter&& filter) {
    const Region& r = from.region();
    if (r.width == 0 || r.height == 0)
        return;
    Guarded(func, [&] {
        const cv::Mat source = from.Gather(r.width, r.height);
        ProduceInto(func, to, source.size(), source.type(), from.image(),
                    [&](cv::Mat& result) { filter(source, result, BorderOf(from.image())); });
    });
}

// What a filter that reaches beyond its pixel needs besides its function.
struct Reaching {
    Reach reach;
    bool native = true;          // OpenCV's kernel takes the source's depth
    bool constantCounts = true;  // a constant border takes part (false: it never wins)
};

// As Apply, for filters that read `how.reach` around each pixel. OpenCV's own borders serve the
// depths its kernel takes on views of the image (which know the pixels around them); other
// depths, regions gathered into copies and wrapping borders filter the region with its
// surroundings (widened to a depth the kernel takes) and deliver the region's part.
template <class Filter>
void ApplyReaching(const char* func, const Operand& from, const Operand& to, const Reaching& how,
                   Filter&& filter) {
    const Region& r = from.region();
    if (r.width == 0 || r.height == 0)
        return;
    const IplImage& image = from.image();
    const int border = BorderOf(image);
    const bool whole = r.width == image.width && r.height == image.height;
    if (how.native && border != cv::BORDER_WRAP &&
        (whole || !from.View(r.width, r.height).empty())) {
        Apply(func, from, to, filter);
        return;
    }
    Guarded(func, [&] {
        const bool absent = border == cv::BORDER_CONSTANT && !how.constantCounts;
        const Surroundings around = Surround(from, how.reach, absent ? kImageEdge : border);
        // The surroundings hold every pixel the region's results read, so the border used here
        // only shapes results outside the region. Replicating is the one that never wins.
        cv::Mat result;
        filter(Widened(around.values), result, cv::BORDER_REPLICATE);
        Deliver(to, result(around.region), func);
    });
}

// Whether OpenCV's kernels serve the depth as they are (none of those here takes signed 8 bits,
// and none computes 32-bit integers exactly).
bool Native(int iplDepth) {
    return iplDepth != IPL_DEPTH_8S && iplDepth != IPL_DEPTH_32S;
}

// The pixels of the neighbourhood of (x, y), clipped at the source's edges.
template <class Visit>
void ForNeighbours(const cv::Mat& source, int x, int y, const Neighbourhood& n, Visit&& visit) {
    for (int j = std::max(0, y - n.anchor.y);
         j < std::min(source.rows, y - n.anchor.y + n.size.height); ++j) {
        for (int i = std::max(0, x - n.anchor.x);
             i < std::min(source.cols, x - n.anchor.x + n.size.width); ++i)
            visit(source.ptr<double>(j) + std::ptrdiff_t{i} * source.channels());
    }
}

// The median of each neighbourhood, channel by channel (colour: the neighbour whose summed
// distance to the others is least, so that no new colour appears).
void Median(const cv::Mat& source, cv::Mat& result, const Neighbourhood& n, bool colour) {
    cv::Mat wide;
    source.convertTo(wide, CV_64F);
    cv::Mat out(source.size(), wide.type());
    const int channels = source.channels();
    std::vector<const double*> pixels;
    std::vector<double> window;
    for (int y = 0; y < wide.rows; ++y) {
        for (int x = 0; x < wide.cols; ++x) {
            pixels.clear();
            ForNeighbours(wide, x, y, n, [&](const double* p) { pixels.push_back(p); });
            double* target = out.ptr<double>(y) + std::ptrdiff_t{x} * channels;
            if (colour) {
                const double* best = pixels.front();
                double bestDistance = -1;
                for (const double* p : pixels) {
                    double distance = 0;
                    for (const double* q : pixels)
                        for (int c = 0; c < channels; ++c)
                            distance += std::abs(p[c] - q[c]);
                    if (bestDistance < 0 || distance < bestDistance) {
                        bestDistance = distance;
                        best = p;
                    }
                }
                std::copy(best, best + channels, target);
                continue;
            }
            for (int c = 0; c < channels; ++c) {
                window.clear();
                for (const double* p : pixels)
                    window.push_back(p[c]);
                std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                target[c] = window[window.size() / 2];
            }
        }
    }
    out.convertTo(result, source.depth());
}

void RankFilter(const char* func, IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX,
                int anchorY, bool colour) {
    const Operand from(src, func);
    const Operand to(dst, func);
    Neighbourhood n;
    if (!Prepare(func, from, to) || !NeighbourhoodOf(nCols, nRows, anchorX, anchorY, &n, func))
        return;
    Apply(func, from, to, [&](const cv::Mat& source, cv::Mat& result, int) {
        const bool centred = n.size.width == n.size.height && n.size.width % 2 == 1 &&
                             n.anchor.x == n.size.width / 2 && n.anchor.y == n.anchor.x;
        if (centred && (source.depth() == CV_8U || n.size.width <= 5) && !colour &&
            source.depth() != CV_8S && source.depth() != CV_32S && source.depth() != CV_16S)
            cv::medianBlur(source, result, n.size.width);
        else
            Median(source, result, n, colour);
    });
}

void Extremum(const char* func, IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX,
              int anchorY, bool maximum) {
    const Operand from(src, func);
    const Operand to(dst, func);
    Neighbourhood n;
    if (!Prepare(func, from, to) || !NeighbourhoodOf(nCols, nRows, anchorX, anchorY, &n, func))
        return;
    const Reaching how{ReachOf(n.size, n.anchor), Native(from.depth()), false};
    ApplyReaching(func, from, to, how, [&](const cv::Mat& source, cv::Mat& result, int border) {
        const cv::Mat kernel = cv::Mat::ones(n.size, CV_8U);
        if (maximum)
            cv::dilate(source, result, kernel, n.anchor, 1, border);
        else
            cv::erode(source, result, kernel, n.anchor, 1, border);
    });
}

// In double, so that the widened 32-bit integers keep their precision through the weights.
cv::Mat KernelOf(IplFilter filter) {
    switch (filter) {
        case IPL_PREWITT_3x3_V:
            return (cv::Mat_<double>(3, 3) << -1, 0, 1, -1, 0, 1, -1, 0, 1);
        case IPL_PREWITT_3x3_H:
            return (cv::Mat_<double>(3, 3) << 1, 1, 1, 0, 0, 0, -1, -1, -1);
        case IPL_SOBEL_3x3_V:
            return (cv::Mat_<double>(3, 3) << -1, 0, 1, -2, 0, 2, -1, 0, 1);
        case IPL_SOBEL_3x3_H:
            return (cv::Mat_<double>(3, 3) << 1, 2, 1, 0, 0, 0, -1, -2, -1);
        case IPL_LAPLACIAN_3x3:
            return (cv::Mat_<double>(3, 3) << -1, -1, -1, -1, 8, -1, -1, -1, -1);
        case IPL_LAPLACIAN_5x5:
            return (cv::Mat_<double>(5, 5) << -1, -3, -4, -3, -1, -3, 0, 6, 0, -3, -4, 6, 20, 6, -4,
                    -3, 0, 6, 0, -3, -1, -3, -4, -3, -1);
        case IPL_GAUSSIAN_3x3:
            return (cv::Mat_<double>(3, 3) << 1, 2, 1, 2, 4, 2, 1, 2, 1) / 16.0;
        case IPL_GAUSSIAN_5x5:
            return (cv::Mat_<double>(5, 5) << 2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52, 127, 52, 12,
                    7, 31, 52, 31, 7, 2, 7, 12, 7, 2) /
                   571.0;
        case IPL_HIPASS_3x3:
            return (cv::Mat_<double>(3, 3) << -1, -1, -1, -1, 8, -1, -1, -1, -1);
        case IPL_HIPASS_5x5: {
            cv::Mat k = cv::Mat::ones(5, 5, CV_64F) * -1.0;
            k.at<double>(2, 2) = 24;
            return k;
        }
        case IPL_SHARPEN_3x3:
            return (cv::Mat_<double>(3, 3) << -1, -1, -1, -1, 16, -1, -1, -1, -1) / 8.0;
    }
    return {};
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplBlur(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY) {
    constexpr const char* kFunc = "iplBlur";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    Neighbourhood n;
    if (!Prepare(kFunc, from, to) || !NeighbourhoodOf(nCols, nRows, anchorX, anchorY, &n, kFunc))
        return;
    // OpenCV's own blur of 32-bit integers sums them in 32 bits, which wraps round.
    const Reaching how{ReachOf(n.size, n.anchor), Native(from.depth())};
    ApplyReaching(kFunc, from, to, how, [&](const cv::Mat& source, cv::Mat& result, int border) {
        cv::blur(source, result, n.size, n.anchor, border);
    });
}

int iplFixedFilter(IplImage* src, IplImage* dst, IplFilter filter) {
    constexpr const char* kFunc = "iplFixedFilter";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    if (!Prepare(kFunc, from, to))
        return -1;
    const cv::Mat kernel = KernelOf(filter);
    if (kernel.empty()) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "unknown filter");
        return -1;
    }
    const IPLStatus before = iplGetErrStatus();
    iplSetErrStatus(IPL_StsOk);
    const Reaching how{ReachOf(kernel.cols / 2), Native(from.depth())};
    ApplyReaching(kFunc, from, to, how, [&](const cv::Mat& source, cv::Mat& result, int border) {
        if (filter == IPL_GAUSSIAN_5x5 && source.depth() == CV_8U)
            FixedGaussian5x5(source, result, border);
        else
            cv::filter2D(source, result, -1, kernel, cv::Point(-1, -1), 0, border);
    });
    const bool failed = iplGetErrStatus() != IPL_StsOk;
    if (!failed)
        iplSetErrStatus(before);
    return failed ? -1 : 0;
}

void iplMedianFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY) {
    RankFilter("iplMedianFilter", src, dst, nCols, nRows, anchorX, anchorY, false);
}

void iplColorMedianFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX,
                          int anchorY) {
    RankFilter("iplColorMedianFilter", src, dst, nCols, nRows, anchorX, anchorY, true);
}

void iplMinFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY) {
    Extremum("iplMinFilter", src, dst, nCols, nRows, anchorX, anchorY, false);
}

void iplMaxFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY) {
    Extremum("iplMaxFilter", src, dst, nCols, nRows, anchorX, anchorY, true);
}
