#include "extras_bench.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "generic_environment.h"

namespace extrasbench {

cv::Mat MatOf(IplImage* image) {
    int type = CV_8U;
    switch (image->depth) {
        case IPL_DEPTH_16U:
            type = CV_16U;
            break;
        case IPL_DEPTH_32F:
            type = CV_32F;
            break;
        default:
            break;
    }
    return cv::Mat(image->height, image->width, CV_MAKETYPE(type, image->nChannels),
                   image->imageData, static_cast<std::size_t>(image->widthStep));
}

void FillNoise(IplImage* image) {
    cv::Mat mat = MatOf(image);
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(image->depth == IPL_DEPTH_32F ? 1 : 255));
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

}  // namespace extrasbench

int main(int argc, char** argv) {
    // The libraries are registered as the tests register them, into a folder of this run.
    const std::filesystem::path registry =
        std::filesystem::temp_directory_path() / "zontara-bench-imaging-extras";
    std::filesystem::remove_all(registry);
    setenv("ZONTARA_REGISTRY", registry.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::Environment* environment = gentest::MakeEnvironment();
    environment->SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment->TearDown();
    delete environment;
    return 0;
}
