// Binarisation: an element at or above the threshold becomes the destination depth's highest
// value, any other its lowest. OpenCV's binary threshold sets only elements strictly above the
// threshold and writes 0 below it, which differs at the threshold and for signed depths.
#include <opencv2/imgproc.hpp>

#include "elements.h"
#include "operand.h"

using namespace ztr::ipl;

void iplThreshold(IplImage* src, IplImage* dst, int threshold) {
    constexpr const char* kFunc = "iplThreshold";
    Job job(kFunc, {src}, dst, Rules{.sameDepth = false, .bitsAllowed = true});
    if (!job.ok())
        return;
    const int depth = job.destination().depth();
    const double low = depth == IPL_DEPTH_32F ? 0.0 : LowestOf(depth);
    const double high = depth == IPL_DEPTH_32F ? 1.0 : HighestOf(depth);
    job.Run([&](const std::vector<cv::Mat>& in, cv::Mat& out) {
        if (in[0].depth() == out.depth() && (out.depth() == CV_8U || out.depth() == CV_16U)) {
            // Unsigned integers: at or above t is strictly above t - 1, and the lowest is 0 (a
            // 1-bit destination gathers as 8 bits, its highest 1).
            cv::threshold(in[0], out, threshold - 1.0, high, cv::THRESH_BINARY);
            return;
        }
        WithElementType(in[0].depth(), [&](auto inZero) {
            using In = decltype(inZero);
            WithElementType(out.depth(), [&](auto outZero) {
                using Out = decltype(outZero);
                const Out lo = static_cast<Out>(low);
                const Out hi = static_cast<Out>(high);
                MapElements<In, Out>(in[0], out, [&](In v) {
                    return static_cast<double>(v) >= threshold ? hi : lo;
                });
            });
        });
    });
}
