// Fewer grey levels, with optional noise and dithering. A value of the source's range becomes
// one of `levels` steps spread evenly over the destination's range; the quantisation error is
// spread to later pixels (error diffusion) or broken up by an ordered pattern (Bayer).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "operand.h"

namespace ztr::ipl {
namespace {

// One weight of an error-diffusion kernel: the pixel (dx, dy) away takes weight / total.
struct Spread {
    int dx;
    int dy;
    double weight;
};

std::vector<Spread> KernelOf(int ditherType) {
    switch (ditherType) {
        case IPL_DITHER_FS:
            return {{1, 0, 7 / 16.0}, {-1, 1, 3 / 16.0}, {0, 1, 5 / 16.0}, {1, 1, 1 / 16.0}};
        case IPL_DITHER_JJH:
        case IPL_DITHER_STUCKEY: {
            const bool jjn = ditherType == IPL_DITHER_JJH;
            const double total = jjn ? 48.0 : 42.0;
            const double near = jjn ? 7 : 8;
            const double mid = jjn ? 5 : 4;
            const double far = jjn ? 3 : 2;
            const double farthest = 1;
            return {{1, 0, near / total}, {2, 0, mid / total},       {-2, 1, far / total},
                    {-1, 1, mid / total}, {0, 1, near / total},      {1, 1, mid / total},
                    {2, 1, far / total},  {-2, 2, farthest / total}, {-1, 2, far / total},
                    {0, 2, mid / total},  {1, 2, far / total},       {2, 2, farthest / total}};
        }
        default:
            return {};
    }
}

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Quantises one plane of values in [0, 1] to step numbers 0 .. levels - 1, in place.
void Quantise(cv::Mat& plane, int levels, int noise, int ditherType, std::mt19937& random) {
    const double top = levels - 1;
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    const std::vector<Spread> spreads = KernelOf(ditherType);
    for (int y = 0; y < plane.rows; ++y) {
        double* row = plane.ptr<double>(y);
        for (int x = 0; x < plane.cols; ++x) {
            // Noise: up to `noise` percent of a step either way.
            const double wanted = row[x] * top + (noise > 0 ? jitter(random) * noise / 100.0 : 0.0);
            double step = 0;
            if (ditherType == IPL_DITHER_BAYER)
                step = std::floor(wanted + (kBayer[y % 4][x % 4] + 0.5) / 16.0);
            else
                step = std::floor(wanted + 0.5);
            step = std::clamp(step, 0.0, top);
            const double error = (wanted - step) / top;
            row[x] = step;
            for (const Spread& s : spreads) {
                const int tx = x + s.dx;
                const int ty = y + s.dy;
                if (tx >= 0 && tx < plane.cols && ty < plane.rows)
                    plane.ptr<double>(ty)[tx] += error * s.weight;
            }
        }
    }
}

// The steps of the destination's depth (in double) for gathered values of the source's depth.
cv::Mat Reduce(const cv::Mat& values, int fromDepth, int toDepth, int noise, int ditherType,
               int levels) {
    const double low = LowestOf(fromDepth);
    cv::Mat wide;
    values.convertTo(wide, CV_64F, 1.0 / (HighestOf(fromDepth) - low),
                     -low / (HighestOf(fromDepth) - low));
    std::vector<cv::Mat> planes;
    cv::split(wide, planes);
    // The same noise for the same image, so that a patch's output repeats.
    std::mt19937 random(0x5eed);
    for (cv::Mat& plane : planes)
        Quantise(plane, levels, noise, ditherType, random);
    cv::Mat steps;
    cv::merge(planes, steps);
    const double outLow = LowestOf(toDepth);
    const double scale = (HighestOf(toDepth) - outLow) / (levels - 1);
    steps.convertTo(steps, CV_64F, scale, outLow);
    return steps;
}

// Each element of `values` (8u or 16u) replaced by its entry in the one-row `table`.
cv::Mat LookUp(const cv::Mat& values, const cv::Mat& table) {
    if (values.depth() == CV_8U) {
        cv::Mat out;
        cv::LUT(values, table, out);
        return out;
    }
    cv::Mat out(values.size(), CV_MAKETYPE(table.depth(), values.channels()));
    const std::size_t elementBytes = table.elemSize();
    const int count = values.cols * values.channels();
    for (int y = 0; y < values.rows; ++y) {
        const auto* in = values.ptr<std::uint16_t>(y);
        uchar* row = out.ptr(y);
        for (int i = 0; i < count; ++i)
            std::memcpy(row + i * elementBytes, table.ptr(0, in[i]), elementBytes);
    }
    return out;
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplReduceBits(IplImage* src, IplImage* dst, int noise, int ditherType, int levels) {
    constexpr const char* kFunc = "iplReduceBits";
    const Operand from(src, kFunc);
    const Operand to(dst, kFunc);
    if (!from.ok() || !to.ok())
        return;
    const int fromBits = BitsOf(from.depth());
    if (from.depth() == IPL_DEPTH_32F || to.depth() == IPL_DEPTH_32F ||
        BitsOf(to.depth()) > fromBits) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "integer depths, the destination no wider");
        return;
    }
    if (from.channels() != to.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, kFunc, "the channels taken differ");
        return;
    }
    if (levels < 2 || noise < 0 || noise > 100 || ditherType < IPL_DITHER_NONE ||
        ditherType > IPL_DITHER_BAYER) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "levels, noise or dithering");
        return;
    }
    const Region& r = from.region();
    const int width = std::min(r.width, to.region().width);
    const int height = std::min(r.height, to.region().height);
    if (width == 0 || height == 0)
        return;
    Guarded(kFunc, [&] {
        const cv::Mat values = from.Gather(width, height);
        const int fromDepth = values.depth();
        if (noise == 0 && ditherType == IPL_DITHER_NONE &&
            (fromDepth == CV_8U || fromDepth == CV_16U)) {
            // Each element's result depends on its value alone: the values of the depth go
            // through the same steps once, and the image looks them up.
            cv::Mat every(1, fromDepth == CV_8U ? 256 : 65536, fromDepth);
            for (int v = 0; v < every.cols; ++v) {
                if (fromDepth == CV_8U)
                    every.at<std::uint8_t>(v) = static_cast<std::uint8_t>(v);
                else
                    every.at<std::uint16_t>(v) = static_cast<std::uint16_t>(v);
            }
            cv::Mat table;
            ConvertForDepth(Reduce(every, from.depth(), to.depth(), noise, ditherType, levels),
                            to.depth(), &table);
            Deliver(to, LookUp(values, table), kFunc);
            return;
        }
        Deliver(to, Reduce(values, from.depth(), to.depth(), noise, ditherType, levels), kFunc);
    });
}
