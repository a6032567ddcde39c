// The silhouette vector, Moments and Baricenter on a 640 × 480 silhouette beside cv::moments of
// the same picture: OpenCV's one pass gives the moments the vector's many regions sum.
#include <opencv2/imgproc.hpp>

#include "analysis_host.h"
#include "block_bench.h"
#include "man_params_vector.h"
#include "shape_measures.h"

namespace {

using imagingbench::kHeight;
using imagingbench::kWidth;

// A figure: an ellipse body, a head and two arms, 255 on 0.
void DrawFigure(cv::Mat& m) {
    m.setTo(0);
    cv::ellipse(m, {320, 280}, {80, 150}, 0, 0, 360, cv::Scalar(255), cv::FILLED);
    cv::circle(m, {320, 100}, 40, cv::Scalar(255), cv::FILLED);
    cv::line(m, {250, 200}, {120, 120}, cv::Scalar(255), 20);
    cv::line(m, {390, 200}, {520, 260}, cv::Scalar(255), 20);
}

void BM_SilhouetteVector(benchmark::State& state) {
    imagingtest::ImageScheduler pins;
    IplImage* image = pins.SetInput(0, imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U));
    cv::Mat view = imagingbench::MatOf(image);
    DrawFigure(view);
    cv::Mat direct = view.clone();
    ztr::analysis::ManParamsVector v{};
    cv::Moments m;
    imagingbench::RunPair(
        state, [&] { v = ztr::analysis::ComputeManParams(*image, ztr::analysis::kSelectAll); },
        [&] { m = cv::moments(direct, true); });
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(m);
}
BENCHMARK(BM_SilhouetteVector)->UseManualTime();

template <class Block>
void ShapeBlock(benchmark::State& state) {
    analysistest::AnalysisHost host(new Block);
    IplImage* image =
        host.scheduler.SetInput(0, imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U));
    cv::Mat view = imagingbench::MatOf(image);
    DrawFigure(view);
    cv::Mat direct = view.clone();
    host.scheduler.ExpectMatrixOutput(0);
    host.Ready();
    cv::Moments m;
    imagingbench::RunPair(
        state,
        [&] {
            host.Execute();
            host.manager.record.Clear();
            host.scheduler.record.Clear();
        },
        [&] { m = cv::moments(direct, false); });
    benchmark::DoNotOptimize(m);
}

void BM_Moments(benchmark::State& state) {
    ShapeBlock<CMoments>(state);
}
BENCHMARK(BM_Moments)->UseManualTime();

void BM_Baricenter(benchmark::State& state) {
    ShapeBlock<CGetBaricenter>(state);
}
BENCHMARK(BM_Baricenter)->UseManualTime();

}  // namespace
