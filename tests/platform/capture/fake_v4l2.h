// A fake V4L2 capture device behind the back-end's system-call interface: a node that answers the
// calls the back-end makes as a small USB camera would (a list of codes, each with its sizes,
// frame intervals, an optional analog standard, three controls, rows padded as a driver may pad
// them, memory-mapped streaming of frames the test makes, compressed ones of the length the test
// says), and records what it was asked. FakeBus puts several such nodes behind one interface, as
// a machine with two cameras (or one camera with two nodes) has them.
#pragma once

#include <linux/videodev2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/capture/v4l2_io.h"

namespace fakev4l2 {

struct Size {
    int width, height;
};

class FakeV4l2 : public ztr::capture::V4l2Io {
public:
    static constexpr const char* kNode = "/dev/video7";
    static constexpr int kFd = 77;
    static constexpr std::uint32_t kBrightness = V4L2_CID_BRIGHTNESS;
    static constexpr std::uint32_t kAutoGain = V4L2_CID_AUTOGAIN;
    static constexpr std::uint32_t kPowerLine = V4L2_CID_POWER_LINE_FREQUENCY;

    std::string node = kNode;
    int fd = kFd;
    std::string card = "Fake Camera";
    std::string busInfo = "usb-fake-1";
    std::string stableName;  // the udev link's name ("" for none)
    std::vector<std::uint32_t> fourccs{V4L2_PIX_FMT_YUYV};
    std::vector<Size> sizes{{640, 480}, {320, 240}};
    // A code's own sizes, where they differ from `sizes`.
    std::map<std::uint32_t, std::vector<Size>> sizesOf;
    // Bytes after each luma row of an uncompressed format (chroma rows: that over the chroma
    // factor), as a driver aligning its rows leaves them.
    std::uint32_t padding = 0;
    // ENUM_FRAMESIZES answers (a driver may list none).
    bool listsSizes = true;
    bool hasStandards = false;
    bool busy = false;
    bool captures = true;
    // Frames served before the device reports itself gone (-1: never).
    int framesBeforeUnplug = -1;
    // Makes frame n's bytes (imageBytes of the current format).
    std::function<void(std::uint64_t n, std::uint8_t* data, std::size_t bytes)> makeFrame;
    // bytesused of frame n (0: the whole image).
    std::function<std::uint32_t(std::uint64_t n)> bytesUsed;

    std::vector<std::string> Nodes() override { return {node}; }
    std::string StableName(const std::string& /*node*/) override { return stableName; }
    int Open(const std::string& node) override;
    void Close(int fd) override;
    int Ioctl(int fd, unsigned long request, void* arg) override;
    void* Map(int fd, std::size_t length, off_t offset) override;
    void Unmap(void* address, std::size_t length) override;
    int WaitReadable(int fd, int timeoutMs) override;

    // What the device holds now.
    v4l2_pix_format Format() const;
    v4l2_fract Interval() const;
    v4l2_std_id Standard() const;
    void SetStandard(v4l2_std_id standard);
    std::int32_t Control(std::uint32_t id) const;
    int OpenCount() const;
    bool Streaming() const;

    // The node was unplugged: it fails every call and cannot be opened again.
    bool Gone() const;

private:
    int Answer(unsigned long request, void* arg);
    const std::vector<Size>& SizesOf(std::uint32_t fourcc) const;

    mutable std::mutex m_lock;
    int m_open = 0;
    v4l2_pix_format m_format{};
    v4l2_fract m_interval{1, 30};
    v4l2_std_id m_standard = V4L2_STD_PAL_B;
    std::map<std::uint32_t, std::int32_t> m_controls{
        {kBrightness, 128}, {kAutoGain, 1}, {kPowerLine, 1}};
    std::vector<std::vector<std::uint8_t>> m_buffers;
    std::deque<std::uint32_t> m_queued;
    bool m_streaming = false;
    std::uint64_t m_served = 0;
    bool m_gone = false;
};

class FakeBus : public ztr::capture::V4l2Io {
public:
    // The nodes, in node order; each with its own node name and descriptor.
    explicit FakeBus(std::vector<FakeV4l2*> nodes) : m_nodes(std::move(nodes)) {}

    std::vector<std::string> Nodes() override;
    int Open(const std::string& node) override;
    void Close(int fd) override;
    int Ioctl(int fd, unsigned long request, void* arg) override;
    void* Map(int fd, std::size_t length, off_t offset) override;
    void Unmap(void* address, std::size_t length) override;
    int WaitReadable(int fd, int timeoutMs) override;
    std::string StableName(const std::string& node) override;

private:
    FakeV4l2* ByFd(int fd) const;
    FakeV4l2* ByNode(const std::string& node) const;

    std::vector<FakeV4l2*> m_nodes;
};

}  // namespace fakev4l2
