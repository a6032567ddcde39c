// Products: every integer depth saturates, 16-bit products included (saturating.h); the scaled
// products divide by the depth's maximum and take unsigned 8 and 16 bits only.
#include "operand.h"
#include "saturating.h"

namespace ztr::ipl {
namespace {

constexpr Rules kIntegers{.floatAllowed = false};

bool CheckScalable(const Job& job, const char* func) {
    const int depth = job.ok() ? job.source(0).depth() : 0;
    if (job.ok() && depth != IPL_DEPTH_8U && depth != IPL_DEPTH_16U) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "unsigned 8 or 16 bits are expected");
        return false;
    }
    return job.ok();
}

using Inputs = std::vector<cv::Mat>;

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplMultiply(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Job("iplMultiply", {srcA, srcB}, dst).Run(SaturatingProduct([](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], in[1], out);
    }));
}

void iplMultiplyScale(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    constexpr const char* kFunc = "iplMultiplyScale";
    Job job(kFunc, {srcA, srcB}, dst);
    if (!CheckScalable(job, kFunc))
        return;
    const double scale = 1.0 / HighestOf(job.source(0).depth());
    job.Run(SaturatingProduct(
        [&](const Inputs& in, cv::Mat& out) { cv::multiply(in[0], in[1], out, scale); }));
}

void iplMultiplyS(IplImage* src, IplImage* dst, int value) {
    Job("iplMultiplyS", {src}, dst, kIntegers)
        .Run(SaturatingProduct([&](const Inputs& in, cv::Mat& out) {
            cv::multiply(in[0], cv::Scalar::all(value), out);
        }));
}

void iplMultiplySScale(IplImage* src, IplImage* dst, int value) {
    constexpr const char* kFunc = "iplMultiplySScale";
    Job job(kFunc, {src}, dst);
    if (!CheckScalable(job, kFunc))
        return;
    const double scale = 1.0 / HighestOf(job.source(0).depth());
    job.Run(SaturatingProduct([&](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], cv::Scalar::all(value), out, scale);
    }));
}

void iplSquare(IplImage* src, IplImage* dst) {
    Job("iplSquare", {src}, dst).Run(SaturatingProduct([](const Inputs& in, cv::Mat& out) {
        cv::multiply(in[0], in[0], out);
    }));
}
