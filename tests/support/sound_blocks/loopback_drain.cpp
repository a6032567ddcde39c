#include "loopback_drain.h"

#include <chrono>
#include <thread>

#include "platform/audio/audio_device.h"

namespace soundtest {

void DrainLoopback() {
    using namespace std::chrono_literals;
    if (ztr::audio::LoopbackPendingBytes("loopback") == 0) {
        return;
    }
    ztr::audio::OpenParams params;
    params.direction = ztr::audio::Direction::Capture;
    params.format = {2, 44100, 16};
    params.periodFrames = 1764;
    auto sink = ztr::audio::OpenDevice(
        "loopback", params, [](std::uint8_t*, std::size_t) {}, nullptr);
    sink->Start();
    for (int i = 0; i < 400 && ztr::audio::LoopbackPendingBytes("loopback") > 0; ++i) {
        std::this_thread::sleep_for(5ms);
    }
    sink->Stop();
}

}  // namespace soundtest
