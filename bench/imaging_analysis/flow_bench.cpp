// OpticalFlowPyrLk following 50 points on a moving 640 × 480 pattern beside
// cv::calcOpticalFlowPyrLK alone on the same frames and points (the block also refines every
// point twice and keeps the previous frame), and CannyCornerDetect beside cv::Canny.
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <vector>

#include "analysis_host.h"
#include "block_bench.h"
#include "optical_flow_blocks.h"

namespace {

using imagingbench::kHeight;
using imagingbench::kWidth;

constexpr int kPoints = 50;

// Squares on a grid, moved by `shift` pixels.
void DrawPattern(cv::Mat& m, int shift) {
    m.setTo(30);
    for (int y = 20; y + 30 < kHeight; y += 60)
        for (int x = 20; x + 30 + shift < kWidth; x += 60)
            cv::rectangle(m, {x + shift, y}, {x + shift + 29, y + 29}, cv::Scalar(220), cv::FILLED);
}

std::vector<cv::Point2f> Corners() {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < kPoints; ++i)
        points.push_back(
            {static_cast<float>(20 + 60 * (i % 10)), static_cast<float>(20 + 60 * (i / 10))});
    return points;
}

void BM_OpticalFlowPyrLk50(benchmark::State& state) {
    analysistest::AnalysisHost host(new CCalcOpticalFlowPyrLk);
    IplImage* frame =
        host.scheduler.SetInput(0, imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U));
    host.scheduler.SetMatrixInput(1, {0, kPoints, 2});
    std::vector<double> given;
    for (const cv::Point2f& p : Corners()) {
        given.push_back(p.x);
        given.push_back(p.y);
    }
    host.scheduler.SetMatrixValues(1, given);
    host.scheduler.ExpectMatrixOutput(0);
    host.Ready();
    cv::Mat view = imagingbench::MatOf(frame);
    cv::Mat a(kHeight, kWidth, CV_8UC1);
    cv::Mat b(kHeight, kWidth, CV_8UC1);
    DrawPattern(a, 0);
    DrawPattern(b, 1);
    const std::vector<cv::Point2f> from = Corners();
    std::vector<cv::Point2f> to;
    std::vector<uchar> status;
    std::vector<float> error;
    int n = 0;
    imagingbench::RunPair(
        state,
        [&] {
            DrawPattern(view, n++ % 2);
            host.Execute();
            host.manager.record.Clear();
            host.scheduler.record.Clear();
        },
        [&] {
            // The frame the block draws is part of its side; OpenCV's side draws one too.
            DrawPattern(a, n % 2);
            cv::calcOpticalFlowPyrLK(
                b, a, from, to, status, error, cv::Size(30, 30), 3,
                cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 0.1));
        });
}
BENCHMARK(BM_OpticalFlowPyrLk50)->UseManualTime();

void BM_CannyCornerDetect(benchmark::State& state) {
    analysistest::AnalysisHost host(new CCannyCornerDetect);
    IplImage* frame =
        host.scheduler.SetInput(0, imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U));
    cv::Mat view = imagingbench::MatOf(frame);
    DrawPattern(view, 0);
    host.Ready();
    cv::Mat in = view.clone();
    cv::Mat edges;
    imagingbench::RunPair(
        state,
        [&] {
            host.Execute();
            host.manager.record.Clear();
            host.scheduler.record.Clear();
        },
        [&] { cv::Canny(in, edges, 80, 150, 3); });
}
BENCHMARK(BM_CannyCornerDetect)->UseManualTime();

}  // namespace
