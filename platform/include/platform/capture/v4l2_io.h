// The system calls the V4L2 back-end makes, behind an interface so that tests drive the back-end
// against a fake device (no /dev/video* on a build machine).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ztr::capture {

class V4l2Io {
public:
    virtual ~V4l2Io() = default;
    // The capture nodes that exist (/dev/video0 ...), in node order.
    virtual std::vector<std::string> Nodes() = 0;
    // A descriptor, or -1 with errno set.
    virtual int Open(const std::string& node) = 0;
    virtual void Close(int fd) = 0;
    // 0, or -1 with errno set; EINTR is retried by the caller.
    virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
    // NULL on failure.
    virtual void* Map(int fd, std::size_t length, off_t offset) = 0;
    virtual void Unmap(void* address, std::size_t length) = 0;
    // Waits for a frame: 1 ready, 0 timed out, -1 the device is gone (or failed: errno).
    virtual int WaitReadable(int fd, int timeoutMs) = 0;
    // The node's name that survives restarts and renumbering (the udev link under /dev/v4l:
    // by-path, else by-id, as "by-path/NAME"); "" when there is none.
    virtual std::string StableName(const std::string& /*node*/) { return {}; }
};

// The real system calls.
V4l2Io& SystemV4l2();

// The calls the capture layer's device list and OpenCapture make: the system's, unless a test
// installed a device of its own (NULL puts the system's back). The installed object must outlive
// every stream opened through it.
void InstallV4l2(V4l2Io* io);
V4l2Io& ActiveV4l2();

}  // namespace ztr::capture
