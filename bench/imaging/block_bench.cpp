#include "block_bench.h"

#include <chrono>

namespace imagingbench {

namespace {

int CvDepth(int iplDepth) {
    switch (iplDepth) {
        case IPL_DEPTH_8S:
            return CV_8S;
        case IPL_DEPTH_16U:
            return CV_16U;
        case IPL_DEPTH_16S:
            return CV_16S;
        case IPL_DEPTH_32S:
            return CV_32S;
        case IPL_DEPTH_32F:
            return CV_32F;
        default:
            return CV_8U;
    }
}

}  // namespace

cv::Mat MatOf(IplImage* image) {
    return cv::Mat(image->height, image->width,
                   CV_MAKETYPE(CvDepth(image->depth), image->nChannels), image->imageData,
                   static_cast<std::size_t>(image->widthStep));
}

cv::Mat NoiseMat(const ZTR_IMAGE_INIT_DATA& format) {
    cv::Mat mat(format.iHeight, format.iWidth,
                CV_MAKETYPE(CvDepth(format.iDepth), format.iNumberOfChannels));
    cv::randu(mat, 0, 255);
    return mat;
}

BenchBlock::BenchBlock(IZontaraBlock* block, const ZTR_IMAGE_INIT_DATA& format, int inputs,
                       bool inPlace)
    : host(block) {
    for (int i = 0; i < inputs; ++i) {
        cv::Mat noise = MatOf(host.scheduler.SetInput(i, format));
        cv::randu(noise, 0, 255);
    }
    if (inPlace)
        host.scheduler.MakeInPlace(0, 0);
    host.Ready();
}

HRESULT BenchBlock::Execute() {
    const HRESULT hr = host.Execute();
    host.scheduler.record.Clear();
    host.manager.record.Clear();
    return hr;
}

void RunPair(benchmark::State& state, const std::function<void()>& block,
             const std::function<void()>& opencv) {
    using Clock = std::chrono::steady_clock;
    double blockSeconds = 0;
    double cvSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        block();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        opencv();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double blockTime = std::chrono::duration<double>(middle - start).count();
        blockSeconds += blockTime;
        cvSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(blockTime);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && cvSeconds > 0) {
        state.counters["cv_ns"] = cvSeconds / n * 1e9;
        state.counters["ratio"] = blockSeconds / cvSeconds;
    }
}

}  // namespace imagingbench
