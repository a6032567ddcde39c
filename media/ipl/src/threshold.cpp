// Binarisation: an element at or above the threshold becomes the destination depth's highest
// value, any other its lowest. OpenCV's binary threshold sets only elements strictly above the
// threshold and writes 0 below it, which differs at the threshold and for signed depths.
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
