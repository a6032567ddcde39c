// Two-dimensional transforms of real images. The packed spectrum (RCPack2D) is laid out as
// OpenCV's CCS: the first column and, for even sizes, the last hold the real and imaginary parts
// of the purely real rows' spectra; every other pair of columns one complex value. The complex
// conjugate-symmetric transform packs its spectrum the same way: the image it fills is the
// source's size (its callers give it the source's format), and a W × H real image has only
// W × H independent spectral values, so this is the one packing it can use there; either inverse
// reads either forward's spectrum.
#include "operand.h"

namespace ztr::ipl {
namespace {

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Applies `each(channel, result)` to every channel of the source region (as float) and delivers
// the channels to the destination.
template <class Each>
void PerChannel(const char* func, const Operand& from, const Operand& to, int width, int height,
                Each&& each) {
    Guarded(func, [&] {
        const cv::Mat source = from.Gather(width, height);
        cv::Mat wide;
        if (source.depth() == CV_32F)
            wide = source;
        else
            source.convertTo(wide, CV_32F);
        // One channel goes straight from the source's float pixels into the destination.
        if (wide.channels() == 1) {
            ProduceInto(func, to, wide.size(), CV_32FC1, from.image(),
                        [&](cv::Mat& result) { each(wide, result); });
            return;
        }
        std::vector<cv::Mat> channels;
        cv::split(wide, channels);
        for (cv::Mat& channel : channels) {
            cv::Mat result;
            each(channel, result);
            channel = result;
        }
        cv::Mat merged;
        cv::merge(channels, merged);
        Deliver(to, merged, func);
    });
}

bool Transformable(const char* func, const Operand& from, const Operand& to) {
    if (!from.ok() || !to.ok())
        return false;
    if (from.bits() || to.bits()) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "1-bit images are not transformed");
        return false;
    }
    if (from.channels() != to.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return false;
    }
    const Region& r = from.region();
    if (!PowerOfTwo(r.width) || !PowerOfTwo(r.height) || to.region().width < r.width ||
        to.region().height < r.height) {
        ZTR_IPL_FAIL(IPL_BadROISize, func, "power-of-two sizes that the destination holds");
        return false;
    }
    return true;
}

void Transform(const char* func, IplImage* srcImage, IplImage* dstImage, int flags) {
    // Transform tables are made per call, so there is nothing to release.
    if ((flags & IPL_FFT_Free) && !srcImage && !dstImage)
        return;
    const Operand from(srcImage, func);
    const Operand to(dstImage, func);
    if (!Transformable(func, from, to))
        return;
    const bool forward = flags & IPL_FFT_Forw;
    if (forward == static_cast<bool>(flags & IPL_FFT_Inv)) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "one direction");
        return;
    }
    const int inverse =
        cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT | ((flags & IPL_FFT_NoScale) ? 0 : cv::DFT_SCALE);
    PerChannel(func, from, to, from.region().width, from.region().height,
               [&](const cv::Mat& channel, cv::Mat& result) {
                   cv::dft(channel, result, forward ? 0 : inverse);
               });
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplRealFft2D(IplImage* srcImage, IplImage* dstImage, int flags) {
    Transform("iplRealFft2D", srcImage, dstImage, flags);
}

void iplCcsFft2D(IplImage* srcImage, IplImage* dstImage, int flags) {
    Transform("iplCcsFft2D", srcImage, dstImage, flags);
}

void iplMpyRCPack2D(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    constexpr const char* kFunc = "iplMpyRCPack2D";
    Job job(kFunc, {srcA, srcB}, dst);
    if (!job.ok())
        return;
    // The product of two packed spectra means something only bin for bin: spectra of other sizes
    // are refused, where other operations meet on their common size.
    const Region& ra = job.source(0).region();
    const Region& rb = job.source(1).region();
    const Region& rd = job.destination().region();
    if (ra.width != rb.width || ra.height != rb.height || ra.width != rd.width ||
        ra.height != rd.height) {
        ZTR_IPL_FAIL(IPL_BadROISize, kFunc, "spectra of one size");
        return;
    }
    if (!PowerOfTwo(job.width()) || !PowerOfTwo(job.height())) {
        ZTR_IPL_FAIL(IPL_BadROISize, kFunc, "power-of-two sizes");
        return;
    }
    const int depth = job.destination().depth();
    job.Run([&](const std::vector<cv::Mat>& in, cv::Mat& out) {
        std::vector<cv::Mat> a;
        std::vector<cv::Mat> b;
        cv::split(in[0], a);
        cv::split(in[1], b);
        for (std::size_t k = 0; k < a.size(); ++k) {
            cv::Mat fa;
            cv::Mat fb;
            a[k].convertTo(fa, CV_32F);
            b[k].convertTo(fb, CV_32F);
            cv::mulSpectrums(fa, fb, a[k], 0);
        }
        cv::Mat merged;
        cv::merge(a, merged);
        cv::Mat converted;
        ConvertForDepth(merged, depth, &converted);
        converted.copyTo(out);
    });
}
