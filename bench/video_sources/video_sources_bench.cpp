// FrameGrabber fed by the capture layer's push source, on the fake host with real images:
//   BM_FrameToOutput: one 640 x 480 RGB24 frame from the slot the device thread swapped it into
//     to the block's output image (Execute), beside a bare memcpy of the same 921 600 bytes; the
//     counters give memcpy's time ("memcpy_ns") and the ratio (block over memcpy).
//   BM_ArrivalToExecute: from a frame's arrival at the layer (pushed) to the block's Execute
//     being run by its wake event; median and 99th percentile in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "generic_host.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/loopback.h"
#include "platform/capture/test_pattern.h"
#include "platform/ipl.h"
#include "platform/sync.h"
#include "temp_folder.h"
#include "video_ids.h"
#include "zontara/datatypes/imaging.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace loopback = ztr::capture::loopback;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const ztr::capture::FrameFormat kFrame{ztr::capture::PixelFormat::Bgr24, kWidth, kHeight};

int PushIndex() {
    const auto devices = ztr::capture::ListDevices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].busPath == ztr::capture::kPushBusPath) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The host's side, light enough for a benchmark: no record of the calls is kept, and the output
// is one real image object made for the block's format.
class BenchManager : public blockhost::RecordingManager {
protected:
    HRESULT Record(blockhost::HostCall call) override { return ResultFor(call); }
};

class BenchScheduler : public blockhost::RecordingScheduler {
public:
    IDTImage* image = nullptr;

protected:
    HRESULT Record(blockhost::HostCall call) override { return ResultFor(call); }
    void* OutputObject(int /*ID*/) override { return image; }
};

ZTR_PARAM_VALUE Int(int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return v;
}

// The image the block's output holds: 640 x 480 BGR, bottom-left origin, as the block declares it.
gentest::Ptr<IZontaraDatatype> MakeImage() {
    ZTR_IMAGE_INIT_DATA format{kWidth, kHeight, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 1, 1, 0};
    gentest::Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(format, bytes.data());
    return gentest::CreateDatatype(CLSID_DTImage, bytes);
}

// A started FrameGrabber on the push source at 640 x 480 RGB24.
struct Grabber {
    Grabber() : block(gentest::CreateBlock(CLSID_FrameGrabber)), object(MakeImage()) {
        block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
        for (auto [id, value] : {std::pair{0, PushIndex()}, {3, 0}, {4, kWidth}, {5, kHeight}}) {
            ZTR_PARAM_VALUE v = Int(value);
            block->SetParam(id, &v);
        }
        object->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&scheduler.image));
        block->Init();
        block->Start();
    }
    ~Grabber() {
        block->Stop();
        block->Done();
        block->DisconnectFromScheduler();
        block->DisconnectFromManager();
        scheduler.image->Release();
    }
    bool Wake() { return WaitForSingleObject(scheduler.WakeEvent(), 5000) == WAIT_OBJECT_0; }
    void Execute() { block->Execute(0, 0); }

    BenchManager manager;
    BenchScheduler scheduler;
    gentest::Ptr<IZontaraBlockEx> block;
    gentest::Ptr<IZontaraDatatype> object;
};

std::vector<std::uint8_t> PatternFrame() {
    std::vector<std::uint8_t> frame(ztr::capture::FrameBytes(kFrame));
    ztr::capture::DrawTestPattern(1, kFrame, frame.data());
    return frame;
}

void BM_FrameToOutput(benchmark::State& state) {
    Grabber grabber;
    const std::vector<std::uint8_t> frame = PatternFrame();
    std::vector<std::uint8_t> copy(frame.size());
    double blockSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        loopback::PushFrame(frame);
        if (!grabber.Wake()) {
            state.SkipWithError("no frame arrived");
            break;
        }
        const auto start = Clock::now();
        grabber.Execute();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double blockTime = std::chrono::duration<double>(middle - start).count();
        blockSeconds += blockTime;
        copySeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(blockTime);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && copySeconds > 0) {
        state.counters["memcpy_ns"] = copySeconds / n * 1e9;
        state.counters["ratio"] = blockSeconds / copySeconds;
    }
}
BENCHMARK(BM_FrameToOutput)->UseManualTime();

void BM_ArrivalToExecute(benchmark::State& state) {
    Grabber grabber;
    const std::vector<std::uint8_t> frame = PatternFrame();
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto arrival = Clock::now();
        loopback::PushFrame(frame);
        if (!grabber.Wake()) {
            state.SkipWithError("no frame arrived");
            break;
        }
        const auto woken = Clock::now();
        grabber.Execute();
        const double latency = std::chrono::duration<double>(woken - arrival).count();
        latencies.push_back(latency * 1e6);
        state.SetIterationTime(latency);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] =
            latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
}
BENCHMARK(BM_ArrivalToExecute)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // A registry of the run's own, as the tests have, with the libraries registered into it; it
    // is removed when the run ends.
    if (std::getenv("ZONTARA_REGISTRY") == nullptr) {
        setenv("ZONTARA_REGISTRY", tempfolder::OwnTempFolder("ztr-bench-video-sources").c_str(), 1);
    }
    ::testing::Environment* environment = gentest::MakeEnvironment();
    environment->SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment->TearDown();
    delete environment;
    return 0;
}
