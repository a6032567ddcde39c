// A 60 s stereo MP3 (made by sox and ffmpeg at start-up) decoded to 16-bit 44100 Hz PCM: through
// the audio file source, 1764 frames per read as the reader block takes them, against FFmpeg's
// decode-and-convert loop written directly, and against the ffmpeg program decoding the same file
// to its null output (a separate process: its start-up is in the figure). Then one channel of a
// speed-2 pass (3528 samples to 1764) through the speed resampler against soxr called directly.
#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_file_source.h"
#include "speed_resampler.h"
#include "temp_folder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr DWORD kFrames = 1764;

const std::string& File() {
    static const std::string path = [] {
        // In a folder of the run's own, removed when it ends.
        const std::filesystem::path folder = tempfolder::OwnTempFolder("ztr-bench-media");
        const std::string wav = (folder / "sines.wav").string();
        const std::string mp3 = (folder / "sines.mp3").string();
        const std::string make = "sox -n -r 44100 -c 2 " + wav +
                                 " synth 60 sine 440 sine 660 > /dev/null 2>&1 && ffmpeg -v "
                                 "error -y -i " +
                                 wav + " -c:a libmp3lame -b:a 192k " + mp3 + " > /dev/null 2>&1";
        const bool made = std::system(make.c_str()) == 0;
        std::remove(wav.c_str());
        return made ? mp3 : std::string();
    }();
    return path;
}

void BM_AudioFileSourceDecode(benchmark::State& state) {
    if (File().empty()) {
        state.SkipWithError("sox or ffmpeg missing");
        return;
    }
    std::vector<BYTE> buffer(kFrames * 4);
    std::int64_t frames = 0;
    for (auto _ : state) {
        CAudioFileSource source;
        if (!source.Open(File(), 2) || !source.Run()) {
            state.SkipWithError("cannot open the file");
            return;
        }
        DWORD got = 0;
        do {
            source.Read(buffer.data(), kFrames, &got, false, false);
            frames += got;
            benchmark::DoNotOptimize(buffer.data());
        } while (got == kFrames);
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_AudioFileSourceDecode)->Unit(benchmark::kMillisecond);

// What the source does, without the stepping and the queue: demux, decode, convert.
std::int64_t DecodeDirectly(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        return -1;
    }
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    avcodec_open2(context, codec, nullptr);
    SwrContext* swr = nullptr;
    AVChannelLayout out{};
    av_channel_layout_default(&out, 2);
    swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, 44100, &context->ch_layout,
                        context->sample_fmt, context->sample_rate, 0, nullptr);
    swr_init(swr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<std::uint8_t> pcm;
    std::int64_t frames = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            const int room = swr_get_out_samples(swr, frame->nb_samples);
            pcm.resize(static_cast<std::size_t>(room) * 4);
            std::uint8_t* outData[] = {pcm.data()};
            frames += swr_convert(swr, outData, room,
                                  const_cast<const std::uint8_t**>(frame->extended_data),
                                  frame->nb_samples);
            benchmark::DoNotOptimize(pcm.data());
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0) {
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return frames;
}

void BM_LibavDecodeLoop(benchmark::State& state) {
    if (File().empty()) {
        state.SkipWithError("sox or ffmpeg missing");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        frames += DecodeDirectly(File());
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_LibavDecodeLoop)->Unit(benchmark::kMillisecond);

void BM_FfmpegNullOutput(benchmark::State& state) {
    if (File().empty()) {
        state.SkipWithError("sox or ffmpeg missing");
        return;
    }
    const std::string command =
        "ffmpeg -v error -threads 1 -i " + File() + " -ar 44100 -ac 2 -f null - > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 60 * 44100);
}
BENCHMARK(BM_FfmpegNullOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<float> Tone(std::size_t n) {
    std::vector<float> tone(n);
    for (std::size_t i = 0; i < n; ++i) {
        tone[i] = static_cast<float>(0.5 * std::sin(0.0628 * static_cast<double>(i)));
    }
    return tone;
}

void BM_SpeedResamplerPass(benchmark::State& state) {
    const std::vector<float> in = Tone(2 * kFrames);
    std::vector<float> out(kFrames);
    CSpeedResampler resampler;
    for (auto _ : state) {
        resampler.Process(in.data(), in.size(), out.data(), out.size(), 2.0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SpeedResamplerPass);

void BM_SoxrProcessDirect(benchmark::State& state) {
    const std::vector<float> in = Tone(2 * kFrames);
    std::vector<float> out(kFrames + 64);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_t soxr = soxr_create(2.0, 1.0, 1, nullptr, &io, &quality, nullptr);
    for (auto _ : state) {
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(soxr, in.data(), in.size(), &used, out.data(), out.size(), &made);
        benchmark::DoNotOptimize(out.data());
    }
    soxr_delete(soxr);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SoxrProcessDirect);

}  // namespace

BENCHMARK_MAIN();
