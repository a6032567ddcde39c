// Sums, differences and products: every integer depth saturates; the scaled products
// divide by the depth's maximum and take unsigned 8 and 16 bits only.
#include "operand.h"

namespace ztr::ipl {
namespace {

constexpr Rules kIntegers{.floatAllowed = false};

bool CheckFloat(const Job& job, const char* func) {
    if (job.ok() && job.source(0).depth() != IPL_DEPTH_32F) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "a float image is expected");
        return false;
    }
    return job.ok();
}

bool CheckScalable(const Job& job, const char* func) {
    const int depth = job.ok() ? job.source(0).depth() : 0;
    if (job.ok() && depth != IPL_DEPTH_8U && depth != IPL_DEPTH_16U) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "unsigned 8 or 16 bits are expected");
        return false;
    }
    return job.ok();
}

using Inputs = std::vector<cv::Mat>;

// OpenCV wraps 32-bit integer sums and products around; here they saturate as every other
// integer depth does: computed in double, then rounded and saturated into the element.
template <class Op>
auto Saturating(Op op) {
    return [op](const Inputs& in, cv::Mat& out) {
        if (out.depth() != CV_32S) {
            op(in, out);
            return;
        }
        Inputs wide(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i].convertTo(wide[i], CV_64F);
        cv::Mat result(out.size(), CV_MAKETYPE(CV_64F, out.channels()));
        op(wide, result);
        cv::Mat converted;
        ConvertForDepth(result, IPL_DEPTH_32S, &converted);
        converted.copyTo(out);
    };
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplAdd(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Job("iplAdd", {srcA, srcB}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::add(in[0], in[1], out);
    }));
}

void iplSubtract(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Job("iplSubtract", {srcA, srcB}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::subtract(in[0], in[1], out);
    }));
}

void iplMultiply(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Job("iplMultiply", {srcA, srcB}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], in[1], out);
    }));
}

void iplMultiplyScale(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    constexpr const char* kFunc = "iplMultiplyScale";
    Job job(kFunc, {srcA, srcB}, dst);
    if (!CheckScalable(job, kFunc))
        return;
    const double scale = 1.0 / HighestOf(job.source(0).depth());
    job.Run(Saturating(
        [&](const Inputs& in, cv::Mat& out) { cv::multiply(in[0], in[1], out, scale); }));
}

void iplAddS(IplImage* src, IplImage* dst, int value) {
    Job("iplAddS", {src}, dst, kIntegers).Run(Saturating([&](const Inputs& in, cv::Mat& out) {
        cv::add(in[0], cv::Scalar::all(value), out);
    }));
}

void iplAddSFP(IplImage* src, IplImage* dst, float value) {
    Job job("iplAddSFP", {src}, dst);
    if (CheckFloat(job, "iplAddSFP"))
        job.Run(Saturating(
            [&](const Inputs& in, cv::Mat& out) { cv::add(in[0], cv::Scalar::all(value), out); }));
}

void iplSubtractS(IplImage* src, IplImage* dst, int value, BOOL flip) {
    Job("iplSubtractS", {src}, dst, kIntegers).Run(Saturating([&](const Inputs& in, cv::Mat& out) {
        if (flip)
            cv::subtract(cv::Scalar::all(value), in[0], out);
        else
            cv::subtract(in[0], cv::Scalar::all(value), out);
    }));
}

void iplSubtractSFP(IplImage* src, IplImage* dst, float value, BOOL flip) {
    Job job("iplSubtractSFP", {src}, dst);
    if (CheckFloat(job, "iplSubtractSFP"))
        job.Run(Saturating([&](const Inputs& in, cv::Mat& out) {
            if (flip)
                cv::subtract(cv::Scalar::all(value), in[0], out);
            else
                cv::subtract(in[0], cv::Scalar::all(value), out);
        }));
}

void iplMultiplyS(IplImage* src, IplImage* dst, int value) {
    Job("iplMultiplyS", {src}, dst, kIntegers).Run(Saturating([&](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], cv::Scalar::all(value), out);
    }));
}

void iplMultiplySFP(IplImage* src, IplImage* dst, float value) {
    Job job("iplMultiplySFP", {src}, dst);
    if (CheckFloat(job, "iplMultiplySFP"))
        job.Run(Saturating([&](const Inputs& in, cv::Mat& out) {
            cv::multiply(in[0], cv::Scalar::all(value), out);
        }));
}

void iplMultiplySScale(IplImage* src, IplImage* dst, int value) {
    constexpr const char* kFunc = "iplMultiplySScale";
    Job job(kFunc, {src}, dst);
    if (!CheckScalable(job, kFunc))
        return;
    const double scale = 1.0 / HighestOf(job.source(0).depth());
    job.Run(Saturating([&](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], cv::Scalar::all(value), out, scale);
    }));
}

void iplSquare(IplImage* src, IplImage* dst) {
    Job("iplSquare", {src}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], in[0], out);
    }));
}

void iplAbs(IplImage* src, IplImage* dst) {
    Job("iplAbs", {src}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::absdiff(in[0], cv::Scalar::all(0), out);
    }));
}
