// What the capture tests share: a request, and what a stream delivered (the frames by their
// sequence, the losses it reported).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"

namespace capturetest {

inline ztr::capture::CaptureRequest Request(ztr::capture::PixelFormat pixels, int width, int height,
                                            double fps = 25.0,
                                            ztr::capture::VideoStandard standard = 0) {
    ztr::capture::CaptureRequest request;
    request.format = {pixels, width, height};
    request.fps = fps;
    request.standard = standard;
    return request;
}

struct Sink {
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::uint64_t, std::vector<std::uint8_t>> frames;
    std::vector<std::string> losses;

    ztr::capture::StreamEvents Events() {
        return {[this](ztr::capture::Frame& frame) {
                    std::lock_guard<std::mutex> guard(lock);
                    frames.emplace(frame.sequence, frame.data);
                    changed.notify_all();
                },
                [this](const std::string& why) {
                    std::lock_guard<std::mutex> guard(lock);
                    losses.push_back(why);
                    changed.notify_all();
                }};
    }
    template <class Done>
    bool Wait(Done done) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), done);
    }
    bool WaitFor(std::size_t count) {
        return Wait([&] { return frames.size() >= count; });
    }
};

}  // namespace capturetest
