#include "extras_bench.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "generic_environment.h"

namespace extrasbench {

void FillNoise(IplImage* image) {
    cv::Mat mat = MatOf(image);
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(image->depth == IPL_DEPTH_32F ? 1 : 255));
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
