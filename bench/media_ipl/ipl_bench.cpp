// The image layer's ten most used operations on a 640 x 480 8-bit BGR frame, each next to the
// same work done directly with OpenCV in the same run (pairs named Ipl_* and Cv_*); and the
// layouts OpenCV does not serve (1-bit, planar) in bytes per second next to memcpy.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <vector>

#include "frame.h"
#include "media/ipl.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using imagebench::Frame;

template <class Fn>
void Loop(benchmark::State& state, std::int64_t bytes, Fn&& fn) {
    for (auto _ : state) {
        fn();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

constexpr std::int64_t kBgrBytes = std::int64_t{kWidth} * kHeight * 3;
constexpr std::int64_t kGreyBytes = std::int64_t{kWidth} * kHeight;

#define ZTR_PAIR(name, channels, bytes, iplCall, cvCall)  \
    void Ipl_##name(benchmark::State& state) {            \
        Frame a(channels), b(channels), d(channels);      \
        Loop(state, bytes, [&] { iplCall; });             \
    }                                                     \
    BENCHMARK(Ipl_##name);                                \
    void Cv_##name(benchmark::State& state) {             \
        Frame a(channels), b(channels), d(channels);      \
        cv::Mat ma = a.mat(), mb = b.mat(), md = d.mat(); \
        Loop(state, bytes, [&] { cvCall; });              \
    }                                                     \
    BENCHMARK(Cv_##name)

ZTR_PAIR(Copy, 3, kBgrBytes, iplCopy(a.image, d.image), ma.copyTo(md));
ZTR_PAIR(Add, 3, kBgrBytes, iplAdd(a.image, b.image, d.image), cv::add(ma, mb, md));
ZTR_PAIR(Subtract, 3, kBgrBytes, iplSubtract(a.image, b.image, d.image), cv::subtract(ma, mb, md));
ZTR_PAIR(Threshold, 3, kBgrBytes, iplThreshold(a.image, d.image, 128),
         cv::threshold(ma, md, 127, 255, cv::THRESH_BINARY));
ZTR_PAIR(RgbToHsv, 3, kBgrBytes, iplRGB2HSV(a.image, d.image),
         cv::cvtColor(ma, md, cv::COLOR_BGR2HSV_FULL));
ZTR_PAIR(Blur5x5, 3, kBgrBytes, iplBlur(a.image, d.image, 5, 5, 2, 2),
         cv::blur(ma, md, cv::Size(5, 5), cv::Point(2, 2), cv::BORDER_CONSTANT));
ZTR_PAIR(Erode, 3, kBgrBytes, iplErode(a.image, d.image, 1),
         cv::erode(ma, md, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3))));

void Ipl_ColorToGray(benchmark::State& state) {
    Frame a(3), d(1);
    Loop(state, kBgrBytes, [&] { iplColorToGray(a.image, d.image); });
}
BENCHMARK(Ipl_ColorToGray);

void Cv_ColorToGray(benchmark::State& state) {
    Frame a(3), d(1);
    cv::Mat ma = a.mat(), md = d.mat();
    const cv::Matx13f weights(0.072169f, 0.715160f, 0.212671f);
    Loop(state, kBgrBytes, [&] { cv::transform(ma, md, weights); });
}
BENCHMARK(Cv_ColorToGray);

void Ipl_ResizeHalf(benchmark::State& state) {
    Frame a(3), d(3);
    Loop(state, kBgrBytes, [&] { iplResize(a.image, d.image, 1, 2, 1, 2, IPL_INTER_LINEAR); });
}
BENCHMARK(Ipl_ResizeHalf);

void Cv_ResizeHalf(benchmark::State& state) {
    Frame a(3), d(3);
    cv::Mat ma = a.mat(), md = d.mat()(cv::Rect(0, 0, kWidth / 2, kHeight / 2));
    Loop(state, kBgrBytes, [&] { cv::resize(ma, md, md.size(), 0.5, 0.5, cv::INTER_LINEAR); });
}
BENCHMARK(Cv_ResizeHalf);

void Ipl_Moments(benchmark::State& state) {
    Frame a(1);
    IplMomentState moments;
    Loop(state, kGreyBytes, [&] { iplMoments(a.image, moments); });
}
BENCHMARK(Ipl_Moments);

void Cv_Moments(benchmark::State& state) {
    Frame a(1);
    cv::Mat ma = a.mat();
    Loop(state, kGreyBytes, [&] { benchmark::DoNotOptimize(cv::moments(ma)); });
}
BENCHMARK(Cv_Moments);

// Layouts of their own: throughput beside memcpy of the same bytes (Memcpy_*Frame below).
void Ipl_NotOneBit(benchmark::State& state) {
    Frame a(1, IPL_DEPTH_1U), d(1, IPL_DEPTH_1U);
    Loop(state, a.image->imageSize, [&] { iplNot(a.image, d.image); });
}
BENCHMARK(Ipl_NotOneBit);

void Ipl_AddPlanar(benchmark::State& state) {
    Frame a(3, IPL_DEPTH_8U, IPL_DATA_ORDER_PLANE), b(3, IPL_DEPTH_8U, IPL_DATA_ORDER_PLANE),
        d(3, IPL_DEPTH_8U, IPL_DATA_ORDER_PLANE);
    Loop(state, a.image->imageSize, [&] { iplAdd(a.image, b.image, d.image); });
}
BENCHMARK(Ipl_AddPlanar);

// memcpy of exactly the bytes each layout's case above moves (its frame's imageSize).
void CopyBytes(benchmark::State& state, std::int64_t bytes) {
    std::vector<char> from(static_cast<std::size_t>(bytes), 1);
    std::vector<char> to(from.size());
    Loop(state, bytes, [&] { std::memcpy(to.data(), from.data(), from.size()); });
}

void Memcpy_OneBitFrame(benchmark::State& state) {
    const Frame frame(1, IPL_DEPTH_1U);
    CopyBytes(state, frame.image->imageSize);
}
BENCHMARK(Memcpy_OneBitFrame);

void Memcpy_PlanarFrame(benchmark::State& state) {
    const Frame frame(3, IPL_DEPTH_8U, IPL_DATA_ORDER_PLANE);
    CopyBytes(state, frame.image->imageSize);
}
BENCHMARK(Memcpy_PlanarFrame);

}  // namespace

BENCHMARK_MAIN();
