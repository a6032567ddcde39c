// A 10 s 640 x 480 H.264 clip (250 frames, made by ffmpeg at start-up) decoded through the
// MultimediaFileRead block, Play, one Execute a frame as the scheduler pulls them, against the
// ffmpeg program decoding the same clip to its null output (a separate process: its start-up is
// in its figure). Then 100 uncompressed 640 x 480 frames written by AviWriter against the same
// bytes written to a file with write(). Both report frames per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "extras_bench_host.h"
#include "generic_environment.h"
#include "gtest/gtest.h"
#include "imaging_extras_ids.h"
#include "registered_bench_run.h"

namespace {

constexpr int kClipFrames = 250;
constexpr int kWrittenFrames = 100;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

const std::string& Clip() {
    static const std::string path = [] {
        const std::string file = "/tmp/ztr-bench-movie-" + std::to_string(getpid()) + ".mp4";
        const std::string make =
            "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=640x480:rate=25:duration=10 "
            "-c:v libx264 -pix_fmt yuv420p " +
            file + " > /dev/null 2>&1";
        return std::system(make.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

// A block on the lean host, connected, with text parameters.
class MovieHost {
public:
    explicit MovieHost(REFCLSID clsid) : m_block(gentest::CreateBlock(clsid)) {
        m_block->ConnectToManager(static_cast<IZontaraManager*>(&m_manager), 1);
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
    }
    ~MovieHost() {
        m_block->Stop();
        m_block->Done();
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }
    HRESULT Set(int ID, ZTR_PARAM_VALUE value) { return m_block->SetParam(ID, &value); }
    HRESULT SetText(int ID, const std::string& text) {
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_STRING_CAST;
        value.value.pch = const_cast<char*>(text.c_str());
        return Set(ID, value);
    }
    HRESULT SetInt(int ID, int v) {
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_INTEGER_CAST;
        value.value.i = v;
        return Set(ID, value);
    }
    IZontaraBlockEx* block() { return m_block.get(); }

    extrasbench::BenchScheduler scheduler;

private:
    blockhost::RecordingManager m_manager;
    gentest::Ptr<IZontaraBlockEx> m_block;
};

void BM_ReaderBlockDecode(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        MovieHost host(CLSID_ImagingExtrasMultimediaFileRead);
        host.SetText(0, Clip());
        host.SetInt(6, 0);  // no Loop: the clip once
        if (FAILED(host.block()->Init()) || FAILED(host.block()->Start())) {
            state.SkipWithError("the reader refused the clip");
            return;
        }
        host.SetInt(7, 1);  // Play
        // The reader ends four frames before its stop frame, the clip's last but one.
        for (int i = 0; i < kClipFrames - 5; ++i) {
            host.block()->Execute(0, 0);
            ++frames;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReaderBlockDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegNullDecode(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    const std::string command = "ffmpeg -v error -nostdin -i " + Clip() + " -f null - 2>&1";
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        frames += kClipFrames;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegNullDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AviWriterBlock(benchmark::State& state) {
    const std::string path = "/tmp/ztr-bench-written-" + std::to_string(getpid()) + ".avi";
    std::int64_t frames = 0;
    for (auto _ : state) {
        MovieHost host(CLSID_ImagingExtrasAviWriter);
        host.SetText(0, path);
        host.SetInt(3, 0);  // the counter places the frames
        IplImage* image = host.scheduler.SetImageInput(0, {kWidth, kHeight, IPL_DEPTH_8U, 3, true});
        std::fill(image->imageData, image->imageData + image->imageSize, 77);
        if (FAILED(host.block()->Init()) || FAILED(host.block()->Start())) {
            state.SkipWithError("the writer refused the input");
            return;
        }
        for (int i = 0; i < kWrittenFrames; ++i) {
            host.scheduler.counter = static_cast<DWORD>(i);
            host.block()->Execute(0, 0);
            ++frames;
        }
    }
    std::remove(path.c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AviWriterBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSameBytes(benchmark::State& state) {
    const std::string path = "/tmp/ztr-bench-raw-" + std::to_string(getpid()) + ".bin";
    const std::vector<char> frame(static_cast<std::size_t>(kWidth * 3 * kHeight), 77);
    std::int64_t frames = 0;
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int i = 0; i < kWrittenFrames; ++i) {
            if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
                state.SkipWithError("write failed");
            }
            ++frames;
        }
        close(fd);
    }
    std::remove(path.c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = pairedbench::RunWithRegisteredLibraries(argc, argv, "zontara-bench-movies");
    std::remove(Clip().c_str());
    return status;
}
