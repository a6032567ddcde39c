// The V4L2 back-end on the machine's own cameras, where there are any: each is listed with a
// name and a bus path, and a few frames of its first format are captured.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/capture/capture_device.h"
#include "platform/capture/v4l2_device.h"

namespace {

using namespace ztr::capture;

TEST(V4l2RealDevice, CapturesFromEveryCameraPresent) {
    const auto devices = ListV4l2Devices(SystemV4l2());
    if (devices.empty()) {
        GTEST_SKIP() << "no V4L2 capture device on this machine (no /dev/video* that captures)";
    }
    for (const DeviceInfo& device : devices) {
        SCOPED_TRACE(device.node);
        EXPECT_FALSE(device.name.empty());
        EXPECT_FALSE(device.busPath.empty());
        std::mutex lock;
        std::condition_variable changed;
        int frames = 0;
        CaptureRequest request;
        request.deviceFormat = true;
        OpenError error;
        auto stream = OpenCapture(device.busPath, request,
                                  {[&](Frame&) {
                                       std::lock_guard<std::mutex> guard(lock);
                                       ++frames;
                                       changed.notify_all();
                                   },
                                   {}},
                                  &error);
        if (stream == nullptr) {
            // A camera whose own format the layer has no exact form of is asked for colour.
            request.deviceFormat = false;
            request.format = {PixelFormat::Bgr24, 640, 480};
            stream = OpenCapture(device.busPath, request, {}, &error);
            EXPECT_TRUE(stream != nullptr || error.kind != OpenRefusal::NoDevice) << error.text;
            continue;
        }
        std::string why;
        ASSERT_TRUE(stream->Start(&why)) << why;
        std::unique_lock<std::mutex> guard(lock);
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return frames >= 2; }));
        guard.unlock();
        stream->Stop();
    }
}

}  // namespace
