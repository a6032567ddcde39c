// Sums and differences: every integer depth saturates. The products are in products.cpp.
#include "operand.h"
#include "saturating.h"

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

using Inputs = std::vector<cv::Mat>;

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

void iplMultiplySFP(IplImage* src, IplImage* dst, float value) {
    Job job("iplMultiplySFP", {src}, dst);
    if (CheckFloat(job, "iplMultiplySFP"))
        job.Run(Saturating([&](const Inputs& in, cv::Mat& out) {
            cv::multiply(in[0], cv::Scalar::all(value), out);
        }));
}

void iplAbs(IplImage* src, IplImage* dst) {
    Job("iplAbs", {src}, dst).Run(Saturating([](const Inputs& in, cv::Mat& out) {
        cv::absdiff(in[0], cv::Scalar::all(0), out);
    }));
}
