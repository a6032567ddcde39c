#include "extras_bench.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "generic_environment.h"
#include "registered_bench_run.h"

namespace extrasbench {

void FillNoise(IplImage* image) {
    cv::Mat mat = MatOf(image);
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(image->depth == IPL_DEPTH_32F ? 1 : 255));
}

}  // namespace extrasbench

int main(int argc, char** argv) {
    return pairedbench::RunWithRegisteredLibraries(argc, argv, "zontara-bench-imaging-extras");
}
