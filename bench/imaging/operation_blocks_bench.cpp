// The seven operation blocks' Execute on a 640 x 480 8-bit image beside the OpenCV call that does
// the same work, in the same run (block_bench.h reports the ratio of the two times).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "block_bench.h"
#include "dyadic_arithmetic.h"
#include "dyadic_comparison.h"
#include "dyadic_logical.h"
#include "dyadic_user_function.h"
#include "monadic_arithmetic.h"
#include "monadic_logical.h"
#include "monadic_user_function.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::MatOf;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Gray8() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 1);
}

ZTR_IMAGE_INIT_DATA Gray32F() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_32F, 1);
}

// A one-input block with operation `op` (and value) beside `opencv` on an image of its format; the
// OpenCV side works in place too.
template <class Block>
void Monadic(benchmark::State& state, int op, int valueId, double value,
             void (*opencv)(cv::Mat&, double), ZTR_IMAGE_INIT_DATA format = Gray8()) {
    BenchBlock bench(new Block, format, 1, true);
    bench.host.SetInt(0, op);
    if (valueId >= 0) {
        ZTR_BLOCK_INFO* info = nullptr;
        bench.host.block->GetBlockInfo(&info);
        if (info->pParam[valueId].type == ZTRP_DOUBLE_PARAM)
            bench.host.SetDouble(valueId, value);
        else
            bench.host.SetInt(valueId, static_cast<int>(value));
    }
    cv::Mat image = NoiseMat(format);
    RunPair(
        state, [&] { bench.Execute(); }, [&] { opencv(image, value); });
}

// A two-input block beside `opencv` writing into a destination of its own (or into A).
template <class Block>
void Dyadic(benchmark::State& state, int op, void (*opencv)(cv::Mat&, cv::Mat&, cv::Mat&),
            bool inPlace = true, ZTR_IMAGE_INIT_DATA format = Gray8()) {
    BenchBlock bench(new Block, format, 2, inPlace);
    bench.host.SetInt(0, op);
    cv::Mat a = NoiseMat(format);
    cv::Mat b = NoiseMat(format);
    cv::Mat dst = inPlace ? a : cv::Mat(a.size(), CV_8UC1);
    RunPair(
        state, [&] { bench.Execute(); }, [&] { opencv(a, b, dst); });
}

void MonadicAdd(benchmark::State& state) {
    Monadic<CMonadicArithmeticOp>(state, CMonadicArithmeticOp::kAdd, 1, 3.0,
                                  [](cv::Mat& m, double v) { cv::add(m, cv::Scalar::all(v), m); });
}
BENCHMARK(MonadicAdd)->UseManualTime();

void MonadicMultiplyScale(benchmark::State& state) {
    Monadic<CMonadicArithmeticOp>(
        state, CMonadicArithmeticOp::kMultiplyScale, 1, 100.0,
        [](cv::Mat& m, double v) { cv::multiply(m, cv::Scalar::all(v), m, 1.0 / 255); });
}
BENCHMARK(MonadicMultiplyScale)->UseManualTime();

void MonadicSquare(benchmark::State& state) {
    Monadic<CMonadicArithmeticOp>(state, CMonadicArithmeticOp::kSquare, -1, 0,
                                  [](cv::Mat& m, double) { cv::multiply(m, m, m); });
}
BENCHMARK(MonadicSquare)->UseManualTime();

void MonadicSubtractInverse(benchmark::State& state) {
    Monadic<CMonadicArithmeticOp>(
        state, CMonadicArithmeticOp::kSubtractInverse, 1, 200.0,
        [](cv::Mat& m, double v) { cv::subtract(cv::Scalar::all(v), m, m); });
}
BENCHMARK(MonadicSubtractInverse)->UseManualTime();

void MonadicAndValue(benchmark::State& state) {
    Monadic<CMonadicLogicalOp>(state, CMonadicLogicalOp::kAnd, 1, 0xF0, [](cv::Mat& m, double v) {
        cv::bitwise_and(m, cv::Scalar::all(v), m);
    });
}
BENCHMARK(MonadicAndValue)->UseManualTime();

void MonadicNot(benchmark::State& state) {
    Monadic<CMonadicLogicalOp>(state, CMonadicLogicalOp::kNot, -1, 0,
                               [](cv::Mat& m, double) { cv::bitwise_not(m, m); });
}
BENCHMARK(MonadicNot)->UseManualTime();

// OpenCV has no shift of 8-bit elements: a lookup table is its fastest form.
void MonadicLeftShift(benchmark::State& state) {
    Monadic<CMonadicLogicalOp>(state, CMonadicLogicalOp::kLeftShift, 1, 2, [](cv::Mat& m, double) {
        static const cv::Mat table = [] {
            cv::Mat t(1, 256, CV_8U);
            for (int i = 0; i < 256; ++i)
                t.at<uchar>(i) = static_cast<uchar>(i << 2);
            return t;
        }();
        cv::LUT(m, table, m);
    });
}
BENCHMARK(MonadicLeftShift)->UseManualTime();

// The square root of 8-bit elements, truncated: OpenCV's form is a lookup table too.
void MonadicSqrt8u(benchmark::State& state) {
    Monadic<CMonadicUserFunct>(state, CMonadicUserFunct::kSqrt, -1, 0, [](cv::Mat& m, double) {
        static const cv::Mat table = [] {
            cv::Mat t(1, 256, CV_8U);
            for (int i = 0; i < 256; ++i)
                t.at<uchar>(i) = static_cast<uchar>(std::sqrt(static_cast<double>(i)));
            return t;
        }();
        cv::LUT(m, table, m);
    });
}
BENCHMARK(MonadicSqrt8u)->UseManualTime();

void MonadicSqrt32f(benchmark::State& state) {
    Monadic<CMonadicUserFunct>(
        state, CMonadicUserFunct::kSqrt, -1, 0, [](cv::Mat& m, double) { cv::sqrt(m, m); },
        Gray32F());
}
BENCHMARK(MonadicSqrt32f)->UseManualTime();

void DyadicAdd(benchmark::State& state) {
    Dyadic<CDyadicArithmeticOp>(state, CDyadicArithmeticOp::kAdd,
                                [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::add(a, b, d); });
}
BENCHMARK(DyadicAdd)->UseManualTime();

void DyadicSubtractAbsolute(benchmark::State& state) {
    Dyadic<CDyadicArithmeticOp>(state, CDyadicArithmeticOp::kSubtractAbsolute,
                                [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::absdiff(a, b, d); });
}
BENCHMARK(DyadicSubtractAbsolute)->UseManualTime();

void DyadicMultiplyScale(benchmark::State& state) {
    Dyadic<CDyadicArithmeticOp>(
        state, CDyadicArithmeticOp::kMultiplyScale,
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::multiply(a, b, d, 1.0 / 255); });
}
BENCHMARK(DyadicMultiplyScale)->UseManualTime();

void DyadicXor(benchmark::State& state) {
    Dyadic<CDyadicLogicalOp>(state, CDyadicLogicalOp::kXor,
                             [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::bitwise_xor(a, b, d); });
}
BENCHMARK(DyadicXor)->UseManualTime();

// The block writes a one-bit mask; OpenCV writes bytes of 0 and 255.
void DyadicGreater(benchmark::State& state) {
    Dyadic<CDyadicComparison>(
        state, CDyadicComparison::kGreater,
        [](cv::Mat& a, cv::Mat& b, cv::Mat& d) { cv::compare(a, b, d, cv::CMP_GT); }, false);
}
BENCHMARK(DyadicGreater)->UseManualTime();

// atan2 of 8-bit elements truncated to an integer; OpenCV's nearest call works on floats.
void DyadicAtan2(benchmark::State& state) {
    BenchBlock bench(new CDyadicUserFunct, Gray8(), 2, true);
    bench.host.SetInt(0, CDyadicUserFunct::kAtan2);
    cv::Mat a = NoiseMat(Gray32F());
    cv::Mat b = NoiseMat(Gray32F());
    cv::Mat angle;
    RunPair(
        state, [&] { bench.Execute(); }, [&] { cv::phase(b, a, angle); });
}
BENCHMARK(DyadicAtan2)->UseManualTime();

}  // namespace
