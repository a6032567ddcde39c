// ztr-bench-movie-loop CLIP WARMUP SECONDS [show]
//
// The hand-written side of the whole-program movie bench, in C++: OpenCV's VideoCapture reads
// CLIP (looping at its end) on one decoder thread, cv::threshold thresholds each frame at 127 and,
// with `show`, cv::cvtColor makes it 32-bit pixels as a window takes them; the loop sleeps to the
// next frame of 25 a second. After WARMUP seconds it measures its own process time for SECONDS and
// prints {"cpu_per_frame": seconds} on standard output. Exit status 0, or 1 when the clip cannot be
// read.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <thread>

namespace {

constexpr int kRate = 25;

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "show") == 0)) {
        std::fputs("usage: ztr-bench-movie-loop CLIP WARMUP SECONDS [show]\n", stderr);
        return 1;
    }
    const bool bShow = argc == 5;
    // One decoder thread, as the program's reader decodes, and the loop's own thread for the rest.
    setenv("OPENCV_FFMPEG_CAPTURE_OPTIONS", "threads;1", 1);
    cv::setNumThreads(1);
    cv::VideoCapture capture(argv[1], cv::CAP_FFMPEG);
    if (!capture.isOpened()) {
        std::fprintf(stderr, "ztr-bench-movie-loop: cannot open %s\n", argv[1]);
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / kRate);
    auto due = Clock::now();
    const auto measuringFrom = due + std::chrono::duration<double>(std::atof(argv[2]));
    const auto ending = measuringFrom + std::chrono::duration<double>(std::atof(argv[3]));
    double cpuStart = -1.0;
    long frames = 0;
    cv::Mat frame, thresholded, shown;
    while (Clock::now() < ending) {
        if (cpuStart < 0.0 && Clock::now() >= measuringFrom) {
            cpuStart = ProcessSeconds();
            frames = 0;
        }
        if (!capture.read(frame)) {  // the clip loops, as the patch's reader does
            capture.set(cv::CAP_PROP_POS_FRAMES, 0);
            if (!capture.read(frame)) {
                std::fprintf(stderr, "ztr-bench-movie-loop: cannot read %s\n", argv[1]);
                return 1;
            }
        }
        cv::threshold(frame, thresholded, 127, 255, cv::THRESH_BINARY);
        if (bShow)
            cv::cvtColor(thresholded, shown, cv::COLOR_BGR2BGRA);
        ++frames;
        due += period;
        std::this_thread::sleep_until(due);
    }
    std::printf("{\"cpu_per_frame\": %.9f}\n", (ProcessSeconds() - cpuStart) / frames);
    return 0;
}
