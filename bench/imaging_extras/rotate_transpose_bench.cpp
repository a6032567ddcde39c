// Rotate (linear interpolation, 30 degrees about the centre) and Transpose at 640 x 480, beside
// the OpenCV calls that do the same work.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

#include "extras_bench.h"
#include "extras_bench_host.h"
#include "imaging_extras_ids.h"

namespace {

using extrasbench::BenchHost;
using extrasbench::FillNoise;
using extrasbench::kHeight;
using extrasbench::kWidth;
using extrasbench::MatOf;
using extrasbench::RunPair;

enum { kAngle, kX, kY, kInterpolation };

// The lean bench host with the real parameters Rotate takes besides integers.
class RotateHost {
public:
    RotateHost() : m_block(gentest::CreateBlock(CLSID_ImagingExtrasRotate)) {
        m_block->ConnectToManager(static_cast<IZontaraManager*>(&m_manager), 1);
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
    }
    ~RotateHost() {
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }
    RotateHost(const RotateHost&) = delete;
    RotateHost& operator=(const RotateHost&) = delete;

    void Set(int ID, double value) {
        ZTR_PARAM_VALUE param{};
        param.castType = ZTRP_DOUBLE_CAST;
        param.value.d = value;
        m_block->SetParam(ID, &param);
    }
    void SetIndex(int ID, int value) {
        ZTR_PARAM_VALUE param{};
        param.castType = ZTRP_INTEGER_CAST;
        param.value.i = value;
        m_block->SetParam(ID, &param);
    }
    HRESULT Init() { return m_block->Init(); }
    HRESULT Execute() { return m_block->Execute(0, 0); }

    extrasbench::BenchScheduler scheduler;

private:
    blockhost::RecordingManager m_manager;
    gentest::Ptr<IZontaraBlockEx> m_block;
};

void RotatePair(benchmark::State& state, int channels) {
    constexpr double kDegrees = 30.0;
    const double cx = (kWidth - 1) / 2.0;
    const double cy = (kHeight - 1) / 2.0;
    RotateHost host;
    IplImage* in = host.scheduler.SetImageInput(0, {kWidth, kHeight, IPL_DEPTH_8U, channels});
    FillNoise(in);
    host.Set(kAngle, kDegrees);
    host.Set(kX, cx);
    host.Set(kY, cy);
    host.SetIndex(kInterpolation, 1);
    if (host.Init() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("Rotate did not initialise");
        return;
    }
    const cv::Mat source = MatOf(in);
    cv::Mat out(source.size(), source.type());
    // The same turn about the centre: (x, y) to (x cos a + y sin a, -x sin a + y cos a) + shift.
    const double a = kDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const cv::Matx23d forward(c, s, cx - (cx * c + cy * s), -s, c, cy - (-cx * s + cy * c));
    RunPair(
        state, [&] { host.Execute(); },
        [&] {
            out.setTo(0);
            cv::warpAffine(source, out, forward, out.size(), cv::INTER_LINEAR,
                           cv::BORDER_TRANSPARENT);
        });
}

void RotateLinear8u(benchmark::State& state) {
    RotatePair(state, 1);
}
BENCHMARK(RotateLinear8u)->UseManualTime();

void RotateLinear8uColour(benchmark::State& state) {
    RotatePair(state, 3);
}
BENCHMARK(RotateLinear8uColour)->UseManualTime();

void TransposePair(benchmark::State& state, int channels) {
    BenchHost host(CLSID_ImagingExtrasTranspose);
    IplImage* in = host.scheduler.SetImageInput(0, {kWidth, kHeight, IPL_DEPTH_8U, channels});
    FillNoise(in);
    if (host.Ready() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("Transpose did not initialise");
        return;
    }
    const cv::Mat source = MatOf(in);
    cv::Mat out(source.cols, source.rows, source.type());
    RunPair(
        state, [&] { host.Execute(); }, [&] { cv::transpose(source, out); });
}

void Transpose8u(benchmark::State& state) {
    TransposePair(state, 1);
}
BENCHMARK(Transpose8u)->UseManualTime();

void Transpose8uColour(benchmark::State& state) {
    TransposePair(state, 3);
}
BENCHMARK(Transpose8uColour)->UseManualTime();

}  // namespace
