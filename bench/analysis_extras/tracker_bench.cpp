// The colour tracker's pass on a 640 x 480 picture of an orange ball over noise, beside the same
// OpenCV calls made directly: BGR to HSV, the saturation and brightness mask, the hue plane, the
// histogram's back projection masked, and CamShift from the same window.
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "media/ipl_tracking.h"
#include "paired_bench.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBins = 20;

void TrackerPass(benchmark::State& state) {
    iplSetErrMode(IPL_ErrModeSilent);
    IplImage* picture =
        iplCreateImageHeader(3, 0, IPL_DEPTH_8U, "RGB", "BGR", IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL,
                             IPL_ALIGN_DWORD, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    iplAllocateImage(picture, 1, 0);
    cv::Mat view = pairedbench::MatOf(picture);
    cv::randu(view, cv::Scalar::all(0), cv::Scalar::all(120));
    cv::circle(view, {300, 220}, 30, cv::Scalar(0, 120, 255), cv::FILLED);

    IplHueTracker tracker;
    tracker.SetHistDims(kBins, 1, 180);
    tracker.SetThresholds(20, 255, 40, 255);
    const IplTrackWindow start{280, 200, 40, 40};
    tracker.SetWindow(start);
    tracker.UpdateHistogram(picture);

    const cv::Mat histogram(kBins, 1, CV_32F, tracker.GetBins());
    const float range[] = {1, 180};
    const float* ranges[] = {range};
    const int channels[] = {0};
    const int pick[] = {0, 0};
    cv::Mat hsv;
    cv::Mat mask;
    cv::Mat hue(view.size(), CV_8UC1);
    cv::Mat projection;
    pairedbench::RunPair(
        state,
        [&] {
            tracker.SetWindow(start);
            tracker.Track(picture);
        },
        [&] {
            cv::cvtColor(view, hsv, cv::COLOR_BGR2HSV);
            cv::inRange(hsv, cv::Scalar(0, 20, 40), cv::Scalar(255, 255, 255), mask);
            cv::mixChannels(&hsv, 1, &hue, 1, pick, 1);
            cv::calcBackProject(&hue, 1, channels, histogram, projection, ranges);
            cv::bitwise_and(projection, mask, projection);
            cv::Rect window(start.x, start.y, start.width, start.height);
            cv::CamShift(projection, window,
                         cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 10, 1));
        });
    iplDeallocate(picture, IPL_IMAGE_ALL);
}
BENCHMARK(TrackerPass)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
