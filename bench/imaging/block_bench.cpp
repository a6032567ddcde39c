#include "block_bench.h"

namespace imagingbench {

cv::Mat NoiseMat(const ZTR_IMAGE_INIT_DATA& format) {
    cv::Mat mat(format.iHeight, format.iWidth,
                CV_MAKETYPE(pairedbench::CvDepth(format.iDepth), format.iNumberOfChannels));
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

}  // namespace imagingbench
