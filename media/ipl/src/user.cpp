// Element functions given by the caller, alpha compositing, the test image and the version.
#include <opencv2/core/version.hpp>

#include <cmath>

#include "elements.h"
#include "operand.h"

namespace ztr::ipl {
namespace {

using Inputs = std::vector<cv::Mat>;

// Alpha of each pixel in [0, 1]: the alpha image's value, else the image's alpha channel, else
// opaque.
cv::Mat AlphaOf(IplImage* image, IplImage* alphaImage, int width, int height, const char* func) {
    if (!alphaImage && (!image || image->alphaChannel <= 0))
        return cv::Mat(height, width, CV_32F, cv::Scalar(1));
    const bool own = !alphaImage;
    IplImage* source = own ? image : alphaImage;
    const Operand whole(source, func);
    if (!whole.ok())
        return {};
    Region r = whole.region();
    if (own) {
        if (image->alphaChannel > image->nChannels) {
            ZTR_IPL_FAIL(IPL_BadAlphaChannel, func, "alpha channel");
            return {};
        }
        r.firstChannel = image->alphaChannel - 1;
        r.channels = 1;
    }
    if (r.channels != 1 || r.width < width || r.height < height) {
        ZTR_IPL_FAIL(IPL_BadROISize, func, "an alpha of one channel covering the image");
        return {};
    }
    cv::Mat alpha;
    const double highest = source->depth == IPL_DEPTH_32F ? 1.0 : HighestOf(source->depth);
    whole.WithRegion(r).Gather(width, height).convertTo(alpha, CV_32F, 1.0 / highest);
    return alpha;
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplUserProcess(IplImage* srcImage, IplImage* dstImage, IplUserFunc cbFunc) {
    constexpr const char* kFunc = "iplUserProcess";
    if (!cbFunc) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "no function");
        return;
    }
    Job(kFunc, {srcImage}, dstImage, Rules{.floatAllowed = false})
        .Run([&](const Inputs& in, cv::Mat& out) {
            WithElementType(in[0].depth(), [&](auto zero) {
                using T = decltype(zero);
                MapElements<T, T>(in[0], out, [&](T v) { return cv::saturate_cast<T>(cbFunc(v)); });
            });
        });
}

void iplUserProcessFP(IplImage* srcImage, IplImage* dstImage, IplUserFuncFP cbFunc) {
    constexpr const char* kFunc = "iplUserProcessFP";
    if (!cbFunc) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "no function");
        return;
    }
    Job job(kFunc, {srcImage}, dstImage);
    if (job.ok() && job.source(0).depth() != IPL_DEPTH_32F) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "a float image is expected");
        return;
    }
    job.Run([&](const Inputs& in, cv::Mat& out) {
        MapElements<float, float>(in[0], out, [&](float v) { return cbFunc(v); });
    });
}

void iplAlphaComposite(IplImage* srcImageA, IplImage* srcImageB, IplImage* dstImage,
                       int compositeType, IplImage* alphaImageA, IplImage* alphaImageB,
                       IplImage* alphaImageDst, BOOL premulAlpha, BOOL divideMode) {
    constexpr const char* kFunc = "iplAlphaComposite";
    Job job(kFunc, {srcImageA, srcImageB}, dstImage, Rules{.perChannel = false});
    if (!job.ok())
        return;
    if (compositeType < IPL_COMPOSITE_OVER || compositeType > IPL_COMPOSITE_PLUS) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "composite operator");
        return;
    }
    const int width = job.width();
    const int height = job.height();
    cv::Mat alphaA;
    cv::Mat alphaB;
    Guarded(kFunc, [&] {
        alphaA = AlphaOf(srcImageA, alphaImageA, width, height, kFunc);
        if (!alphaA.empty())
            alphaB = AlphaOf(srcImageB, alphaImageB, width, height, kFunc);
    });
    if (alphaA.empty() || alphaB.empty())
        return;
    const int depth = job.destination().depth();
    job.Run([&](const Inputs& in, cv::Mat& out) {
        // Porter and Duff: result = A·fA + B·fB with A and B premultiplied by their alphas.
        const cv::Mat one(height, width, CV_32F, cv::Scalar(1));
        cv::Mat fA;
        cv::Mat fB;
        switch (compositeType) {
            case IPL_COMPOSITE_OVER:
                fA = one;
                fB = one - alphaA;
                break;
            case IPL_COMPOSITE_IN:
                fA = alphaB;
                fB = cv::Mat::zeros(height, width, CV_32F);
                break;
            case IPL_COMPOSITE_OUT:
                fA = one - alphaB;
                fB = cv::Mat::zeros(height, width, CV_32F);
                break;
            case IPL_COMPOSITE_ATOP:
                fA = alphaB;
                fB = one - alphaA;
                break;
            case IPL_COMPOSITE_XOR:
                fA = one - alphaB;
                fB = one - alphaA;
                break;
            default:
                fA = one;
                fB = one;
                break;
        }
        const int channels = in[0].channels();
        cv::Mat a;
        cv::Mat b;
        in[0].convertTo(a, CV_32F);
        in[1].convertTo(b, CV_32F);
        std::vector<cv::Mat> weightsA(static_cast<std::size_t>(channels),
                                      premulAlpha ? fA : cv::Mat(fA.mul(alphaA)));
        std::vector<cv::Mat> weightsB(static_cast<std::size_t>(channels),
                                      premulAlpha ? fB : cv::Mat(fB.mul(alphaB)));
        cv::Mat wA;
        cv::Mat wB;
        cv::merge(weightsA, wA);
        cv::merge(weightsB, wB);
        cv::Mat result = a.mul(wA) + b.mul(wB);
        if (divideMode) {
            // Back to colours that are not premultiplied: divide by the result's alpha.
            cv::Mat alpha = alphaA.mul(fA) + alphaB.mul(fB);
            std::vector<cv::Mat> alphas(static_cast<std::size_t>(channels), alpha);
            cv::Mat merged;
            cv::merge(alphas, merged);
            cv::divide(result, merged, result);
        }
        cv::Mat converted;
        ConvertForDepth(result, depth, &converted);
        converted.copyTo(out);
    });
    (void)alphaImageDst;  // the destination's alpha is not written
}

IplImage* iplCreateImageJaehne(int depth, int width, int height) {
    constexpr const char* kFunc = "iplCreateImageJaehne";
    if (CvDepthOf(depth) < 0) {
        ZTR_IPL_FAIL(IPL_BadDepth, kFunc, "depth");
        return nullptr;
    }
    IplImage* image =
        iplCreateImageHeader(1, 0, depth, "GRAY", "GRAY", IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL,
                             IPL_ALIGN_QWORD, width, height, nullptr, nullptr, nullptr, nullptr);
    if (!image)
        return nullptr;
    if (depth == IPL_DEPTH_32F)
        iplAllocateImageFP(image, 0, 0);
    else
        iplAllocateImage(image, 0, 0);
    if (!image->imageData) {
        iplDeallocate(image, IPL_IMAGE_ALL);
        return nullptr;
    }
    // sin(π/2 · r² / size): rings whose frequency grows linearly with the distance r from the
    // centre, scaled onto the depth's range (float keeps -1 to 1).
    const double size = std::max(width, height);
    const double low = depth == IPL_DEPTH_32F ? -1.0 : LowestOf(depth);
    const double high = depth == IPL_DEPTH_32F ? 1.0 : HighestOf(depth);
    cv::Mat values(height, width, CV_64F);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0;
            const double dy = y - height / 2.0;
            const double s = std::sin(CV_PI / 2.0 * (dx * dx + dy * dy) / size);
            values.at<double>(y, x) = low + (s + 1.0) / 2.0 * (high - low);
        }
    }
    Guarded(kFunc, [&] { Deliver(Operand(image, kFunc), values, kFunc); });
    return image;
}

const IPLLibVersion* iplGetLibVersion() {
    static const IPLLibVersion version{
        2, 5, 0, "ZtrIpl", "2.5", "2.5 over OpenCV " CV_VERSION, "", "cdecl"};
    return &version;
}
