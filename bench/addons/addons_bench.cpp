// BlurWithAnchor (a 7 x 7 motion-blur filter anchored off the centre, in place) and
// ComputeHistogram (256 bins into a matrix) at 640 x 480, beside cv::blur and cv::calcHist on the
// same pixels. The host is lean: fixed objects on the pins, made once, an in-place output that is
// its input's object, and none of the test host's records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <optional>

#include "addons_ids.h"
#include "addons_test_pins.h"
#include "block_test_host.h"
#include "generic_environment.h"
#include "paired_bench.h"
#include "registered_bench_run.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class LeanScheduler : public blockhost::RecordingScheduler {
public:
    STDMETHOD(GetInputInitData)(DWORD_PTR, int ID, void** ppInitData) override {
        *ppInitData = ID == 0 ? m_imageInit.data() : nullptr;
        return *ppInitData != nullptr ? S_OK : E_FAIL;
    }
    STDMETHOD(GetInputCLSID)(DWORD_PTR, int ID, CLSID* pclsid) override {
        *pclsid = ID == 0 ? CLSID_DTImage : CLSID_NULL;
        return S_OK;
    }
    STDMETHOD(SetOutputCLSID)(DWORD_PTR, int, CLSID) override { return S_OK; }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void* pInitData) override {
        const auto* bytes = static_cast<const BYTE*>(pInitData);
        m_matrix.emplace(
            gentest::CreateDatatype(CLSID_DTMatrix, gentest::Bytes(bytes, bytes + 12)));
        return m_matrix->get() != nullptr ? S_OK : E_FAIL;
    }
    STDMETHOD(LockInput)(DWORD_PTR, int, void** ppDatatype) override {
        *ppDatatype = static_cast<IZontaraDatatype*>(m_image->get());
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    // An in-place output is the input's object; a matrix output the one SetOutputInitData made.
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** ppDatatype) override {
        *ppDatatype = m_matrix ? static_cast<IZontaraDatatype*>(m_matrix->get())
                               : static_cast<IZontaraDatatype*>(m_image->get());
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    IplImage* SetImage(const addonstest::ImageFormat& format) {
        m_imageInit = addonstest::ImageInit(format);
        m_image.emplace(gentest::CreateDatatype(CLSID_DTImage, m_imageInit));
        return addonstest::Ipl(m_image->get());
    }
    IZontaraDatatype* Matrix() { return m_matrix ? m_matrix->get() : nullptr; }

private:
    gentest::Bytes m_imageInit;
    std::optional<gentest::Ptr<IZontaraDatatype>> m_image;
    std::optional<gentest::Ptr<IZontaraDatatype>> m_matrix;
};

class LeanHost {
public:
    explicit LeanHost(REFCLSID clsid) : m_block(gentest::CreateBlock(clsid)) {
        m_block->ConnectToManager(static_cast<IZontaraManager*>(&m_manager), 1);
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
    }
    ~LeanHost() {
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }
    LeanHost(const LeanHost&) = delete;
    LeanHost& operator=(const LeanHost&) = delete;

    void SetInt(int ID, int value) {
        ZTR_PARAM_VALUE param{};
        param.castType = ZTRP_INTEGER_CAST;
        param.value.i = value;
        m_block->SetParam(ID, &param);
    }
    HRESULT Init() { return m_block->Init(); }
    HRESULT Execute() { return m_block->Execute(0, 0); }

    LeanScheduler scheduler;

private:
    blockhost::RecordingManager m_manager;
    gentest::Ptr<IZontaraBlockEx> m_block;
};

void Noise(IplImage* image) {
    cv::Mat mat = pairedbench::MatOf(image);
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(255));
}

void BlurPair(benchmark::State& state, int channels) {
    LeanHost host(CLSID_AddOnsBlurWithAnchor);
    IplImage* image = host.scheduler.SetImage({kWidth, kHeight, IPL_DEPTH_8U, channels});
    Noise(image);
    host.SetInt(0, 7);
    host.SetInt(1, 7);
    host.SetInt(2, 6);
    host.SetInt(3, 3);
    if (host.Init() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("BlurWithAnchor did not run");
        return;
    }
    cv::Mat source = pairedbench::MatOf(image);
    cv::Mat copy = source.clone();
    pairedbench::RunPair(
        state, [&] { host.Execute(); },
        [&] { cv::blur(copy, copy, cv::Size(7, 7), cv::Point(6, 3), cv::BORDER_CONSTANT); });
}

void HistogramPair(benchmark::State& state) {
    LeanHost host(CLSID_AddOnsComputeHistogram);
    IplImage* image = host.scheduler.SetImage({kWidth, kHeight});
    Noise(image);
    if (host.Init() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("ComputeHistogram did not run");
        return;
    }
    const cv::Mat source = pairedbench::MatOf(image);
    cv::Mat hist;
    const int channel = 0;
    const int bins = 256;
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    auto* matrix = addonstest::As<IDTMatrix>(host.scheduler.Matrix(), IID_IDTMatrix);
    pairedbench::RunPair(
        state, [&] { host.Execute(); },
        [&] {
            // The same result a block hands on: the counts, written into the matrix.
            cv::calcHist(&source, 1, &channel, cv::Mat(), hist, 1, &bins, ranges, true, false);
            for (int i = 0; i < bins; ++i)
                matrix->SetDoubleValue(i, 0, hist.at<float>(i));
        });
}

BENCHMARK_CAPTURE(BlurPair, grey, 1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BlurPair, colour, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HistogramPair)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return pairedbench::RunWithRegisteredLibraries(argc, argv, "zontara-bench-addons");
}
