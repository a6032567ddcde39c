// A 1280 x 720 MJPEG camera frame (the pattern, encoded at a camera's quality), decoded:
//   BM_LayerMjpeg/<format>: by the capture layer's decoder into the layer format a block asks
//     for (RGB24, Y8, YUV12), as the capture thread does for every frame;
//   BM_FfmpegMjpeg: by FFmpeg's mjpeg decoder alone into its own pictures, the work of
//     `ffmpeg -c:v mjpeg -i frames.mjpeg -f null -`;
//   BM_TurboJpeg/<format>: by libjpeg-turbo straight into BGR or grey.
// Each cycles through the same frames; "frame_ns" is the thread's processor time a frame, and
// "over_ffmpeg" its ratio to FFmpeg's own decode (BM_FfmpegMjpeg runs first in the same process).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <time.h>

#include <vector>

#include "compressed_frames.h"
#include "platform/capture/compressed_decoder.h"
#include "platform/capture/test_pattern.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 8;

const std::vector<std::vector<std::uint8_t>>& Frames() {
    static const auto frames = [] {
        std::vector<std::vector<std::uint8_t>> pictures;
        const FrameFormat colour{PixelFormat::Bgr24, kWidth, kHeight};
        for (int n = 0; n < kFrames; ++n) {
            std::vector<std::uint8_t> picture(ztr::capture::FrameBytes(colour));
            ztr::capture::DrawTestPattern(static_cast<std::uint64_t>(n), colour, picture.data());
            pictures.push_back(std::move(picture));
        }
        return compressedtest::Encode(compressedtest::Codec::Mjpeg, pictures, kWidth, kHeight);
    }();
    return frames;
}

double g_ffmpegNs = 0.0;

std::int64_t ThreadNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Report(benchmark::State& state, double ns) {
    state.counters["frame_ns"] = ns;
    if (g_ffmpegNs > 0.0) {
        state.counters["over_ffmpeg"] = ns / g_ffmpegNs;
    }
}

template <class Step>
double Run(benchmark::State& state, Step step) {
    const auto& frames = Frames();
    std::size_t i = 0;
    // The thread's own processor time: a loaded machine's other work does not count.
    const std::int64_t start = ThreadNs();
    std::int64_t count = 0;
    for (auto _ : state) {
        step(frames[i]);
        i = (i + 1) % frames.size();
        ++count;
    }
    return count == 0 ? 0.0 : static_cast<double>(ThreadNs() - start) / static_cast<double>(count);
}

void BM_FfmpegMjpeg(benchmark::State& state) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVFrame* picture = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<std::uint8_t> padded;
    g_ffmpegNs = Run(state, [&](const std::vector<std::uint8_t>& frame) {
        padded.assign(frame.begin(), frame.end());
        padded.resize(frame.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = padded.data();
        packet->size = static_cast<int>(frame.size());
        avcodec_send_packet(context, packet);
        while (avcodec_receive_frame(context, picture) == 0) {
            benchmark::DoNotOptimize(picture->data[0]);
            av_frame_unref(picture);
        }
    });
    state.counters["frame_ns"] = g_ffmpegNs;
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&context);
}

void BM_LayerMjpeg(benchmark::State& state) {
    const auto pixels = static_cast<PixelFormat>(state.range(0));
    const FrameFormat format{pixels, kWidth, kHeight};
    ztr::capture::CompressedDecoder decoder(ztr::capture::Compression::Mjpeg, format, false);
    std::vector<std::uint8_t> out(ztr::capture::FrameBytes(format));
    const double ns = Run(state, [&](const std::vector<std::uint8_t>& frame) {
        if (!decoder.Decode(frame.data(), frame.size(), out.data())) {
            state.SkipWithError("a frame did not decode");
        }
        benchmark::DoNotOptimize(out.data());
    });
    state.SetLabel(ztr::capture::PixelFormatName(pixels));
    Report(state, ns);
}

void BM_TurboJpeg(benchmark::State& state) {
    const bool gray = state.range(0) != 0;
    tjhandle handle = tjInitDecompress();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * (gray ? 1 : 3));
    const double ns = Run(state, [&](const std::vector<std::uint8_t>& frame) {
        tjDecompress2(handle, frame.data(), static_cast<unsigned long>(frame.size()), out.data(),
                      kWidth, 0, kHeight, gray ? TJPF_GRAY : TJPF_BGR, TJFLAG_FASTDCT);
        benchmark::DoNotOptimize(out.data());
    });
    tjDestroy(handle);
    state.SetLabel(gray ? "Y8" : "RGB24");
    Report(state, ns);
}

BENCHMARK(BM_FfmpegMjpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerMjpeg)
    ->Arg(static_cast<int>(PixelFormat::Bgr24))
    ->Arg(static_cast<int>(PixelFormat::Gray8))
    ->Arg(static_cast<int>(PixelFormat::Yuv420))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurboJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
