// Depth conversion and scaling, bitonal and grey-colour conversions.
#include <cstring>

#include "operand.h"
#include "scale_to_float.h"
#include "weighted_grey.h"

namespace ztr::ipl {
namespace {

constexpr Rules kAcrossDepths{.sameDepth = false, .bitsAllowed = true};

using Inputs = std::vector<cv::Mat>;

// Converts `values` into `out` (the destination's gathered form) as iplConvert does.
void StoreConverted(const cv::Mat& values, int dstDepth, cv::Mat& out) {
    cv::Mat converted;
    ConvertForDepth(values, dstDepth, &converted);
    converted.copyTo(out);
}

// Whether the channel sequence puts blue first (the usual BGR layout).
bool BlueFirst(const IplImage& image) {
    return image.channelSeq[0] == 'B';
}

// Whether two images' data share memory.
bool Overlap(const IplImage& a, const IplImage& b) {
    return a.imageData < b.imageData + b.imageSize && b.imageData < a.imageData + a.imageSize;
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplConvert(IplImage* src, IplImage* dst) {
    Job job("iplConvert", {src}, dst, kAcrossDepths);
    if (!job.ok())
        return;
    const bool fromBits = job.source(0).bits() && !job.destination().bits();
    const int depth = job.destination().depth();
    const double one = depth == IPL_DEPTH_32F ? 1.0 : HighestOf(depth);
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (fromBits) {
            in[0].convertTo(out, out.type(), one);
            return;
        }
        StoreConverted(in[0], depth, out);
    });
}

void iplScale(IplImage* src, IplImage* dst) {
    constexpr const char* kFunc = "iplScale";
    Job job(kFunc, {src}, dst, Rules{.sameDepth = false, .floatAllowed = false});
    if (!job.ok())
        return;
    const int from = job.source(0).depth();
    const int to = job.destination().depth();
    const double alpha = (HighestOf(to) - LowestOf(to)) / (HighestOf(from) - LowestOf(from));
    const double beta = LowestOf(to) - LowestOf(from) * alpha;
    // OpenCV scales in single precision, which cannot hold a 32-bit integer: the ends of the range
    // would land on the wrong side (65535 to 32s became its lowest value). Through double they map
    // end to end; the narrower depths keep the direct, faster path, which is exact for them.
    const bool wide = from == IPL_DEPTH_32S || to == IPL_DEPTH_32S;
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (!wide) {
            in[0].convertTo(out, out.type(), alpha, beta);
            return;
        }
        // Scaled in double too: OpenCV's scaling into a narrow depth is single precision again.
        cv::Mat exact;
        in[0].convertTo(exact, CV_64F);
        exact.convertTo(exact, CV_64F, alpha, beta);
        exact.convertTo(out, out.type());
    });
}

void iplScaleFP(IplImage* src, IplImage* dst, float minVal, float maxVal) {
    constexpr const char* kFunc = "iplScaleFP";
    Job job(kFunc, {src}, dst, Rules{.sameDepth = false});
    if (!job.ok())
        return;
    const int from = job.source(0).depth();
    const int to = job.destination().depth();
    if ((from == IPL_DEPTH_32F) == (to == IPL_DEPTH_32F) || maxVal <= minVal) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "one float and one integer image, a range");
        return;
    }
    const int integer = from == IPL_DEPTH_32F ? to : from;
    const double span = HighestOf(integer) - LowestOf(integer);
    double alpha = (maxVal - minVal) / span;
    double beta = minVal - LowestOf(integer) * alpha;
    if (from == IPL_DEPTH_32F) {
        alpha = span / (maxVal - minVal);
        beta = LowestOf(integer) - minVal * alpha;
    }
    // Without an offset nothing is added after the product: it rounds the same without the
    // double copy. Memory shared by the two images must be read whole before it is written.
    const bool direct = beta == 0 && !Overlap(job.source(0).image(), job.destination().image());
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (direct && ScaleToFloat(in[0], out, alpha))
            return;
        // A float range that is the integer one: each value only rounds, as through double.
        if (direct && alpha == 1.0) {
            in[0].convertTo(out, out.type());
            return;
        }
        // In double, so that the scaled value rounds as the exact product would.
        cv::Mat wide;
        in[0].convertTo(wide, CV_64F);
        wide.convertTo(out, out.type(), alpha, beta);
    });
}

void iplBitonalToGray(IplImage* src, IplImage* dst, int ZeroScale, int OneScale) {
    constexpr const char* kFunc = "iplBitonalToGray";
    Job job(kFunc, {src}, dst, kAcrossDepths);
    if (!job.ok())
        return;
    if (!job.source(0).bits() || job.destination().bits()) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "a 1-bit source into a grey image");
        return;
    }
    job.Run([&](const Inputs& in, cv::Mat& out) {
        in[0].convertTo(out, out.type(), static_cast<double>(OneScale) - ZeroScale, ZeroScale);
    });
}

void iplColorToGray(IplImage* src, IplImage* dst) {
    constexpr const char* kFunc = "iplColorToGray";
    Job job(kFunc, {src}, dst,
            Rules{.sameDepth = false, .sameChannels = false, .perChannel = false});
    if (!job.ok())
        return;
    if (job.source(0).channels() < 3 || job.destination().channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, kFunc, "a colour source into one channel");
        return;
    }
    constexpr float kRed = 0.212671f;
    constexpr float kGreen = 0.715160f;
    constexpr float kBlue = 0.072169f;
    const bool blueFirst = BlueFirst(job.source(0).image());
    const int depth = job.destination().depth();
    job.Run([&](const Inputs& in, cv::Mat& out) {
        cv::Mat weights = cv::Mat::zeros(1, in[0].channels(), CV_32F);
        weights.at<float>(0) = blueFirst ? kBlue : kRed;
        weights.at<float>(1) = kGreen;
        weights.at<float>(2) = blueFirst ? kRed : kBlue;
        if (in[0].depth() == out.depth()) {
            if (!WeightedGrey(in[0], weights.ptr<float>(), out))
                cv::transform(in[0], out, weights);
            return;
        }
        cv::Mat wide;
        in[0].convertTo(wide, CV_32F);
        cv::Mat grey;
        cv::transform(wide, grey, weights);
        StoreConverted(grey, depth, out);
    });
}

void iplGrayToColor(IplImage* src, IplImage* dst, float FractR, float FractG, float FractB) {
    constexpr const char* kFunc = "iplGrayToColor";
    Job job(kFunc, {src}, dst,
            Rules{.sameDepth = false, .sameChannels = false, .perChannel = false});
    if (!job.ok())
        return;
    if (job.source(0).channels() != 1 || job.destination().channels() != 3) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, kFunc, "one channel into three");
        return;
    }
    const bool blueFirst = BlueFirst(job.destination().image());
    const int depth = job.destination().depth();
    job.Run([&](const Inputs& in, cv::Mat& out) {
        const cv::Matx31f fractions =
            blueFirst ? cv::Matx31f(FractB, FractG, FractR) : cv::Matx31f(FractR, FractG, FractB);
        cv::Mat wide;
        in[0].convertTo(wide, CV_32F);
        cv::Mat colour;
        cv::transform(wide, colour, fractions);
        StoreConverted(colour, depth, out);
    });
}
