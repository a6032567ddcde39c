// The frequency-domain blocks' Execute on a 512 x 512 single-precision image beside the OpenCV
// call that does the same work, in the same run (block_bench.h reports the ratio of the two
// times). The transforms and the unpackings need power-of-two sizes, hence not the usual frame.
#include <opencv2/core.hpp>

#include "block_bench.h"
#include "fft_blocks.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

constexpr int kSide = 512;

ZTR_IMAGE_INIT_DATA Float32() {
    return imagingtest::Format(kSide, kSide, IPL_DEPTH_32F, 1);
}

void SetTransformation(BenchBlock& bench, int index) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = index;
    bench.host.block->SetParam(1, &v);
}

template <class Block>
void Forward(benchmark::State& state) {
    BenchBlock bench(new Block, Float32(), 1, false);
    cv::Mat src = NoiseMat(Float32());
    cv::Mat dst(src.size(), CV_32FC1);
    RunPair(
        state, [&] { bench.Execute(); }, [&] { cv::dft(src, dst); });
}
BENCHMARK(Forward<CRealFFT>)->UseManualTime();
BENCHMARK(Forward<CComplexFFT>)->UseManualTime();

template <class Block>
void Inverse(benchmark::State& state) {
    BenchBlock bench(new Block, Float32(), 1, false);
    SetTransformation(bench, 1);
    cv::Mat src = NoiseMat(Float32());
    cv::Mat dst(src.size(), CV_32FC1);
    RunPair(
        state, [&] { bench.Execute(); },
        [&] { cv::dft(src, dst, cv::DFT_INVERSE | cv::DFT_SCALE | cv::DFT_REAL_OUTPUT); });
}
BENCHMARK(Inverse<CRealFFT>)->UseManualTime();
BENCHMARK(Inverse<CComplexFFT>)->UseManualTime();

void PackedMultiply(benchmark::State& state) {
    BenchBlock bench(new CPackedMultiply, Float32(), 2, false);
    cv::Mat a = NoiseMat(Float32());
    cv::Mat b = NoiseMat(Float32());
    cv::Mat dst(a.size(), CV_32FC1);
    RunPair(
        state, [&] { bench.Execute(); }, [&] { cv::mulSpectrums(a, b, dst, 0); });
}
BENCHMARK(PackedMultiply)->UseManualTime();

// OpenCV's side: the interior pairs of each row as a two-channel image, one channel taken, and
// the two end columns copied.
template <class Block>
void Unpack(benchmark::State& state, int channel) {
    BenchBlock bench(new Block, Float32(), 1, false);
    cv::Mat src = NoiseMat(Float32());
    const int w = kSide / 2 + 1;
    cv::Mat dst(kSide, w, CV_32FC1);
    cv::Mat pairs(kSide, (kSide - 2) / 2, CV_32FC2, src.ptr<float>(0) + 1, src.step);
    cv::Mat interior = dst.colRange(1, w - 1);
    RunPair(
        state, [&] { bench.Execute(); },
        [&] {
            cv::extractChannel(pairs, interior, channel);
            src.col(0).copyTo(dst.col(0));
            src.col(kSide - 1).copyTo(dst.col(w - 1));
        });
}
void Real(benchmark::State& state) {
    Unpack<CReal>(state, 0);
}
void Imaginary(benchmark::State& state) {
    Unpack<CImaginary>(state, 1);
}
BENCHMARK(Real)->UseManualTime();
BENCHMARK(Imaginary)->UseManualTime();

}  // namespace
