// From a Note On written to a MIDI port to the Execute of the MessageInput block listening on
// it: the block runs on the generic host, and a thread stands for its scheduler (it waits for
// the block's wake event and runs Execute). One message at a time, a millisecond apart, so each
// wakes the block once; the counters give the median and the 99th percentile in microseconds.
#include <alsa/asoundlib.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "generic_environment.h"
#include "generic_host.h"
#include "midi_clsids.h"
#include "platform/midi/midi_device.h"
#include "platform/sync.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMessages = 1000;

// The index of the block's "Device" option named `name`, or -1.
int DeviceOption(gentest::GenericHost& host, const std::string& name) {
    const ZTR_PARAM_INFO& device = host.Info()->pParam[0];
    for (int k = 0; k < device.iNumOptions; ++k) {
        if (name == device.pOptions[k]) {
            return k;
        }
    }
    return -1;
}

// Runs `send(note)` kMessages times and reports the latencies until the block's Execute.
void Measure(benchmark::State& state, const std::string& port,
             const std::function<void(int)>& send) {
    gentest::GenericHost host(CLSID_MidiMessageInput);
    host.Connect();
    const int device = DeviceOption(host, port);
    if (device < 0 || host.SetInt(0, device) != S_OK || host.Init() != S_OK ||
        host.Start() != S_OK) {
        state.SkipWithError(("the MessageInput block cannot listen on " + port).c_str());
        return;
    }
    std::atomic<bool> running{true};
    std::atomic<std::int64_t> executed{0};
    std::mutex lock;
    std::condition_variable done;
    std::thread scheduler([&] {
        while (running.load()) {
            if (WaitForSingleObject(host.scheduler.WakeEvent(), 50) == WAIT_OBJECT_0) {
                host.Execute();
                std::lock_guard<std::mutex> guard(lock);
                executed.store(Clock::now().time_since_epoch().count());
                done.notify_all();
            }
        }
    });
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kMessages; ++i) {
            std::unique_lock<std::mutex> guard(lock);
            executed.store(0);
            const Clock::time_point sent = Clock::now();
            send(i & 0x7F);
            done.wait_for(guard, std::chrono::seconds(1), [&] { return executed.load() != 0; });
            if (executed.load() == 0) {
                continue;  // lost: counted by the missing samples
            }
            const Clock::time_point ran{Clock::duration(executed.load())};
            micros.push_back(std::chrono::duration<double, std::micro>(ran - sent).count());
            guard.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    running.store(false);
    scheduler.join();
    host.Stop();
    host.Done();
    if (micros.empty()) {
        state.SkipWithError("no message reached the block");
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["received"] = static_cast<double>(micros.size());
}

void BM_LoopbackToExecute(benchmark::State& state) {
    auto output = ztr::midi::OpenOutput("loopback", nullptr);
    Measure(state, "loopback", [&](int note) { output->SendShort(0x90, note, 100); });
}
BENCHMARK(BM_LoopbackToExecute)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AlsaVirtualPortToExecute(benchmark::State& state) {
    snd_seq_t* seq = nullptr;
    if (access("/dev/snd/seq", R_OK | W_OK) != 0 ||
        snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        state.SkipWithError("no ALSA sequencer on this machine (/dev/snd/seq)");
        for (auto _ : state) {
        }
        return;
    }
    snd_seq_set_client_name(seq, "ZontaraBenchPeer");
    const int port = snd_seq_create_simple_port(seq, "source",
                                                SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC);
    Measure(state, "alsa:ZontaraBenchPeer:source", [&](int note) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, static_cast<unsigned char>(port));
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_noteon(&event, 0, note, 100);
        snd_seq_event_output_direct(seq, &event);
    });
    snd_seq_close(seq);
}
BENCHMARK(BM_AlsaVirtualPortToExecute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The block library and its datatypes are registered into a registry of the benchmark's own,
    // removed when it ends.
    if (std::getenv("ZONTARA_REGISTRY") == nullptr) {
        const std::string registry = tempfolder::OwnTempFolder("ztr-bench-midi").string();
        setenv("ZONTARA_REGISTRY", registry.c_str(), 1);
    }
    ::testing::Environment* environment = gentest::MakeEnvironment();
    environment->SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment->TearDown();
    return 0;
}
