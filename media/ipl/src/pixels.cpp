// Filling a region and reading or writing one pixel.
#include <cstring>

#include "operand.h"

namespace ztr::ipl {
namespace {

constexpr Rules kAnyDepth{.bitsAllowed = true};

void Fill(const char* func, IplImage* image, double value) {
    Job job(func, {}, image, kAnyDepth);
    if (job.ok() && job.destination().bits())
        value = value != 0 ? 1 : 0;
    job.Run([&](const std::vector<cv::Mat>&, cv::Mat& out) { out.setTo(cv::Scalar::all(value)); });
}

// The one pixel (x, y) of the image, all channels, as an operand; not ok() (reported) outside.
Operand PixelAt(IplImage* image, int x, int y, const void* pixel, const char* func) {
    Operand whole(image, func);
    if (!whole.ok())
        return {};
    if (!pixel) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "no pixel buffer");
        return {};
    }
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "the pixel lies outside the image");
        return {};
    }
    return whole.WithRegion(Region{x, y, 1, 1, 0, image->nChannels});
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplSet(IplImage* image, int fillValue) {
    Fill("iplSet", image, fillValue);
}

void iplSetFP(IplImage* image, float fillValue) {
    Fill("iplSetFP", image, fillValue);
}

void iplGetPixel(IplImage* image, int x, int y, void* pixel) {
    constexpr const char* kFunc = "iplGetPixel";
    const Operand at = PixelAt(image, x, y, pixel, kFunc);
    if (!at.ok())
        return;
    Guarded(kFunc, [&] {
        const cv::Mat values = at.Gather(1, 1).clone();
        std::memcpy(pixel, values.data, values.elemSize());
    });
}

void iplPutPixel(IplImage* image, int x, int y, void* pixel) {
    constexpr const char* kFunc = "iplPutPixel";
    const Operand at = PixelAt(image, x, y, pixel, kFunc);
    if (!at.ok())
        return;
    Guarded(kFunc, [&] {
        const cv::Mat values(1, 1, CV_MAKETYPE(at.cvDepth(), at.channels()), pixel);
        at.Scatter(values, cv::Mat());
    });
}
