// A 10 s 640 x 480 H.264 clip (250 frames, made by ffmpeg at start-up) decoded through the
// MultimediaFileRead block, Play, one Execute a frame as the scheduler pulls them, against the
// ffmpeg program decoding the same clip to its null output (a separate process: its start-up is
// in its figure). Then 100 uncompressed 640 x 480 frames written by AviWriter against the same
// bytes written to a file with write(), and 100 such frames compressed to Motion JPEG by
// AviWriter (chosen in its "Video Compression" dialog, answered offscreen) against the same
// libswscale, libavcodec and AVI muxer calls made directly. All report frames per second; the
// reader also its whole process's processor time per frame ("process_cpu_us", its set-up and
// every thread included).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "extras_bench_host.h"
#include "generic_environment.h"
#include "gtest/gtest.h"
#include "imaging_extras_ids.h"
#include "media/image_view/frame_buffer.h"
#include "media/ipl.h"
#include "movie_reader_link.h"
#include "registered_bench_run.h"

namespace {

constexpr int kClipFrames = 250;
constexpr int kWrittenFrames = 100;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string MakeClip(int width, int height) {
    const std::string file = "/tmp/ztr-bench-movie-" + std::to_string(getpid()) + "-" +
                             std::to_string(width) + "x" + std::to_string(height) + ".mp4";
    const std::string make =
        "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=" + std::to_string(width) + "x" +
        std::to_string(height) + ":rate=25:duration=10 -c:v libx264 -pix_fmt yuv420p " + file +
        " > /dev/null 2>&1";
    return std::system(make.c_str()) == 0 ? file : std::string();
}

const std::string& Clip() {
    static const std::string path = MakeClip(kWidth, kHeight);
    return path;
}

const std::string& Clip720() {
    static const std::string path = MakeClip(1280, 720);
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

// The processor time of the whole process, the decoder's and the graph's threads included.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ReaderBlockDecode(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    std::int64_t frames = 0;
    const double cpuStart = ProcessCpuSeconds();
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
    state.counters["process_cpu_us"] =
        (ProcessCpuSeconds() - cpuStart) / static_cast<double>(frames) * 1e6;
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

// Frame i of the compressed runs: a moving ramp, so that the encoder has detail to code.
void PaintMoving(std::uint8_t* pixels, int stride, int i) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth * 3; ++x) {
            pixels[y * stride + x] = static_cast<std::uint8_t>(x + 2 * y + 5 * i);
        }
    }
}

// Answers the writer's "Video Compression" dialog with Motion JPEG at its default quality.
void ChooseMjpeg(MovieHost& host) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        auto* compressor = dialog->findChild<QComboBox*>(QStringLiteral("compressor"));
        compressor->setCurrentIndex(compressor->findData(QStringLiteral("mjpeg")));
        dialog->accept();
        poll->deleteLater();
    });
    poll->start(1);
    host.scheduler.runsCallbacks = true;
    ZTR_PARAM_VALUE command{};
    command.castType = ZTRP_NO_CAST;
    host.Set(2, command);
}

void BM_AviWriterBlockMjpeg(benchmark::State& state) {
    const std::string path = "/tmp/ztr-bench-mjpeg-" + std::to_string(getpid()) + ".avi";
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MovieHost host(CLSID_ImagingExtrasAviWriter);
        ChooseMjpeg(host);
        host.SetText(0, path);
        host.SetInt(3, 0);
        IplImage* image = host.scheduler.SetImageInput(0, {kWidth, kHeight, IPL_DEPTH_8U, 3, true});
        state.ResumeTiming();
        if (FAILED(host.block()->Init()) || FAILED(host.block()->Start())) {
            state.SkipWithError("the writer refused Motion JPEG");
            return;
        }
        for (int i = 0; i < kWrittenFrames; ++i) {
            PaintMoving(reinterpret_cast<std::uint8_t*>(image->imageData), image->widthStep, i);
            host.scheduler.counter = static_cast<DWORD>(i);
            host.block()->Execute(0, 0);
            ++frames;
        }
        host.block()->Done();
    }
    std::remove(path.c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AviWriterBlockMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file made with the libraries directly: BGR24 bottom-up rows to full-range 4:4:4
// through libswscale, Motion JPEG at the dialog's default quality (scale 8), the AVI muxer.
bool WriteMjpegDirectly(const std::string& path, std::vector<std::uint8_t>& rows) {
    const int stride = kWidth * 3;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0) {
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUVJ444P;
    context->time_base = AVRational{1, 25};
    context->framerate = AVRational{25, 1};
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 8;
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0;
    stream->time_base = AVRational{40000, 1000000};
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    SwsContext* scaler = sws_getContext(
        kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight, AV_PIX_FMT_YUVJ444P,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = AV_PIX_FMT_YUVJ444P;
    frame->width = kWidth;
    frame->height = kHeight;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) >= 0) {
            packet->stream_index = stream->index;
            packet->duration = 1;
            av_packet_rescale_ts(packet, AVRational{1, 25}, stream->time_base);
            ok = ok && av_write_frame(format, packet) >= 0;
            av_packet_unref(packet);
        }
    };
    for (int i = 0; ok && i < kWrittenFrames; ++i) {
        PaintMoving(rows.data(), stride, i);
        av_frame_make_writable(frame);
        const std::uint8_t* const top[] = {rows.data() + (kHeight - 1) * stride};
        const int step[] = {-stride};
        sws_scale(scaler, top, step, 0, kHeight, frame->data, frame->linesize);
        frame->pts = i;
        ok = avcodec_send_frame(context, frame) >= 0;
        drain();
    }
    avcodec_send_frame(context, nullptr);
    drain();
    ok = av_write_trailer(format) >= 0 && ok;
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&context);
    avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

void BM_LibavcodecMjpegDirect(benchmark::State& state) {
    const std::string path = "/tmp/ztr-bench-mjpeg-direct-" + std::to_string(getpid()) + ".avi";
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kWidth * 3 * kHeight));
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!WriteMjpegDirectly(path, rows)) {
            state.SkipWithError("libavcodec refused Motion JPEG");
            return;
        }
        frames += kWrittenFrames;
    }
    std::remove(path.c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibavcodecMjpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The patch movie -> threshold -> display against the ten-line OpenCV loop (cv::VideoCapture's
// read and cv::threshold), over the whole clip each, in the process's processor time per frame
// (the decoders' threads included): the reader block's Execute, the threshold into the display's
// frame, and the display's buffer brought up to date and painted at the frame's size. The loop
// shows nothing: the display is the patch's own cost ("ratio": patch over loop).
void MovieThresholdDisplay(benchmark::State& state, const std::string& clip, int width,
                           int height) {
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    // The display's frame has the reader's format.
    const ZTR_IMAGE_INIT_DATA format = ztr::extras::MovieFrameFormat(width, height);
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    const gentest::Ptr<IZontaraDatatype> shownObject =
        gentest::CreateDatatype(CLSID_DTImage, gentest::Bytes(bytes, bytes + sizeof bytes));
    IDTImage* shown = nullptr;
    shownObject->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&shown));
    void* shownIpl = nullptr;
    shown->GetIplImage(&shownIpl);
    ztr::imageview::FrameBuffer display;
    const SIZE client{width, height};
    if (display.Setup(format, client) != nullptr) {
        state.SkipWithError("the display buffer could not be made");
        return;
    }
    QImage canvas(width, height, QImage::Format_RGB32);
    double patchSeconds = 0;
    double loopSeconds = 0;
    std::int64_t patchFrames = 0;
    std::int64_t loopFrames = 0;
    for (auto _ : state) {
        {
            MovieHost host(CLSID_ImagingExtrasMultimediaFileRead);
            host.SetText(0, clip);
            host.SetInt(6, 0);  // no Loop: the clip once
            if (FAILED(host.block()->Init()) || FAILED(host.block()->Start())) {
                state.SkipWithError("the reader refused the clip");
                return;
            }
            host.SetInt(7, 1);  // Play
            const double start = ProcessCpuSeconds();
            for (int i = 0; i < kClipFrames - 5; ++i) {
                host.block()->Execute(0, 0);
                iplThreshold(host.scheduler.OutputImage(0), static_cast<IplImage*>(shownIpl), 128);
                display.Push(shown, false, IPL_INTER_NN);
                QPainter painter(&canvas);
                bool report = false;
                display.Paint(&painter, client, &report);
            }
            patchSeconds += ProcessCpuSeconds() - start;
            patchFrames += kClipFrames - 5;
        }
        cv::VideoCapture capture(clip);
        cv::Mat frame;
        cv::Mat thresholded;
        const double start = ProcessCpuSeconds();
        for (int i = 0; i < kClipFrames - 5 && capture.read(frame); ++i) {
            cv::threshold(frame, thresholded, 127, 255, cv::THRESH_BINARY);
            ++loopFrames;
        }
        loopSeconds += ProcessCpuSeconds() - start;
        state.SetIterationTime(patchSeconds / static_cast<double>(patchFrames));
    }
    display.Teardown();
    shown->Release();
    state.counters["patch_cpu_us"] = patchSeconds / static_cast<double>(patchFrames) * 1e6;
    state.counters["loop_cpu_us"] = loopSeconds / static_cast<double>(loopFrames) * 1e6;
    state.counters["ratio"] = (patchSeconds / static_cast<double>(patchFrames)) /
                              (loopSeconds / static_cast<double>(loopFrames));
}

void BM_MovieThresholdDisplay640x480(benchmark::State& state) {
    MovieThresholdDisplay(state, Clip(), kWidth, kHeight);
}
BENCHMARK(BM_MovieThresholdDisplay640x480)->UseManualTime()->Iterations(3);

void BM_MovieThresholdDisplay1280x720(benchmark::State& state) {
    MovieThresholdDisplay(state, Clip720(), 1280, 720);
}
BENCHMARK(BM_MovieThresholdDisplay1280x720)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int status = pairedbench::RunWithRegisteredLibraries(argc, argv, "zontara-bench-movies");
    std::remove(Clip().c_str());
    std::remove(Clip720().c_str());
    return status;
}
