// Bitwise operations, shifts and comparisons. A 1-bit image is gathered as 0 and 1 per pixel, so
// the bitwise operations act on its bits; its NOT flips the bit only.
#include <algorithm>
#include <type_traits>

#include "elements.h"
#include "operand.h"

namespace ztr::ipl {
namespace {

constexpr Rules kBitwise{.bitsAllowed = true, .floatAllowed = false};
constexpr Rules kComparison{.sameDepth = false, .sameChannels = false, .bitsAllowed = true};

using Inputs = std::vector<cv::Mat>;

// The value's low bits as an element of the depth, so that OpenCV's saturating conversion of the
// scalar keeps the pattern.
double Pattern(unsigned int value, int iplDepth) {
    switch (iplDepth) {
        case IPL_DEPTH_1U:
            return value & 1u;
        case IPL_DEPTH_8U:
            return static_cast<std::uint8_t>(value);
        case IPL_DEPTH_8S:
            return static_cast<std::int8_t>(value);
        case IPL_DEPTH_16U:
            return static_cast<std::uint16_t>(value);
        case IPL_DEPTH_16S:
            return static_cast<std::int16_t>(value);
        default:
            return static_cast<std::int32_t>(value);
    }
}

// Packed bytes of 1-bit images are combined byte by byte when the rows allow it.
template <class Op>
void Bitwise(const char* func, IplImage* srcA, IplImage* srcB, IplImage* dst, Op op) {
    Job job(func, {srcA, srcB}, dst, kBitwise);
    if (!job.RunPacked(op))
        job.Run(op);
}

template <class Op>
void BitwiseS(const char* func, IplImage* src, IplImage* dst, unsigned int value, Op op) {
    Job job(func, {src}, dst, kBitwise);
    if (!job.ok())
        return;
    if (job.RunPacked([&](const Inputs& in, cv::Mat& out) {
            op(in[0], cv::Scalar::all(value & 1u ? 0xFF : 0x00), out);
        }))
        return;
    const cv::Scalar pattern = cv::Scalar::all(Pattern(value, job.source(0).depth()));
    job.Run([&](const Inputs& in, cv::Mat& out) { op(in[0], pattern, out); });
}

void Shift(const char* func, IplImage* src, IplImage* dst, unsigned int n, bool left) {
    Job job(func, {src}, dst, kBitwise);
    job.Run([&](const Inputs& in, cv::Mat& out) {
        WithElementType(in[0].depth(), [&](auto zero) {
            using T = decltype(zero);
            using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
            const unsigned bits = job.source(0).bits() ? 1u : sizeof(T) * 8u;
            const unsigned count = std::min(n, bits);
            MapElements<T, T>(in[0], out, [&](T v) {
                if (left)
                    return static_cast<T>(static_cast<Wide>(v) << count & (bits == 1 ? 1 : ~0ull));
                return static_cast<T>(static_cast<Wide>(v) >> count);
            });
        });
    });
}

// Channel by channel into as many channels; or, into one channel, a relation of whole pixels:
// set where it holds in every channel (so that two equal colour images are equal everywhere).
void Compare(const char* func, IplImage* srcA, IplImage* srcB, IplImage* dst, int relation) {
    Job job(func, {srcA, srcB}, dst, kComparison);
    if (!job.ok())
        return;
    if (job.source(0).depth() != job.source(1).depth() ||
        (!job.destination().bits() && job.destination().depth() != IPL_DEPTH_8U)) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "sources of one depth into a 1-bit or 8-bit mask");
        return;
    }
    const int channels = job.source(0).channels();
    const int into = job.destination().channels();
    if (job.source(1).channels() != channels || (into != channels && into != 1)) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return;
    }
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (in[0].channels() == out.channels()) {
            cv::compare(in[0], in[1], out, relation);
            return;
        }
        cv::Mat each;
        cv::compare(in[0].reshape(1), in[1].reshape(1), each, relation);
        cv::Mat all;
        cv::reduce(each.reshape(1, static_cast<int>(each.total() / in[0].channels())), all, 1,
                   cv::REDUCE_MIN);
        all.reshape(1, out.rows).copyTo(out);
    });
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplAnd(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Bitwise("iplAnd", srcA, srcB, dst,
            [](const Inputs& in, cv::Mat& out) { cv::bitwise_and(in[0], in[1], out); });
}

void iplOr(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Bitwise("iplOr", srcA, srcB, dst,
            [](const Inputs& in, cv::Mat& out) { cv::bitwise_or(in[0], in[1], out); });
}

void iplXor(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Bitwise("iplXor", srcA, srcB, dst,
            [](const Inputs& in, cv::Mat& out) { cv::bitwise_xor(in[0], in[1], out); });
}

void iplNot(IplImage* src, IplImage* dst) {
    Job job("iplNot", {src}, dst, kBitwise);
    if (job.RunPacked([](const Inputs& in, cv::Mat& out) { cv::bitwise_not(in[0], out); }))
        return;
    const bool bits = job.ok() && job.source(0).bits();
    job.Run([&](const Inputs& in, cv::Mat& out) {
        if (bits)
            cv::bitwise_xor(in[0], cv::Scalar::all(1), out);
        else
            cv::bitwise_not(in[0], out);
    });
}

void iplAndS(IplImage* src, IplImage* dst, unsigned int value) {
    BitwiseS("iplAndS", src, dst, value, [](const cv::Mat& a, const cv::Scalar& b, cv::Mat& out) {
        cv::bitwise_and(a, b, out);
    });
}

void iplOrS(IplImage* src, IplImage* dst, unsigned int value) {
    BitwiseS("iplOrS", src, dst, value, [](const cv::Mat& a, const cv::Scalar& b, cv::Mat& out) {
        cv::bitwise_or(a, b, out);
    });
}

void iplXorS(IplImage* src, IplImage* dst, unsigned int value) {
    BitwiseS("iplXorS", src, dst, value, [](const cv::Mat& a, const cv::Scalar& b, cv::Mat& out) {
        cv::bitwise_xor(a, b, out);
    });
}

void iplLShiftS(IplImage* src, IplImage* dst, unsigned int nShift) {
    Shift("iplLShiftS", src, dst, nShift, true);
}

void iplRShiftS(IplImage* src, IplImage* dst, unsigned int nShift) {
    Shift("iplRShiftS", src, dst, nShift, false);
}

void iplGreater(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Compare("iplGreater", srcA, srcB, dst, cv::CMP_GT);
}

void iplLess(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Compare("iplLess", srcA, srcB, dst, cv::CMP_LT);
}

void iplEqual(IplImage* srcA, IplImage* srcB, IplImage* dst) {
    Compare("iplEqual", srcA, srcB, dst, cv::CMP_EQ);
}
