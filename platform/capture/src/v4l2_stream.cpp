// Streaming capture over memory-mapped V4L2 buffers: the stream's thread waits for a filled
// buffer, hands it on in the layer format (copied, converted or decoded) and gives it back to the
// driver.
#include <linux/videodev2.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "device_claims.h"
#include "frame_converter.h"
#include "frame_planes.h"
#include "platform/capture/compressed_decoder.h"
#include "platform/capture/v4l2_device.h"
#include "platform/capture/v4l2_formats.h"

namespace ztr::capture {

namespace {

constexpr unsigned kBuffers = 4;
constexpr int kWaitMs = 200;

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class V4l2Stream : public CaptureStream {
public:
    V4l2Stream(const std::string& busPath, std::unique_ptr<V4l2Device> device,
               const V4l2Negotiated& settled, double fps, StreamEvents events)
        : m_claim(busPath),
          m_device(std::move(device)),
          m_settled(settled),
          m_format{settled.delivered, settled.width, settled.height},
          m_fps(settled.fps > 0.0 ? settled.fps : fps),
          m_events(std::move(events)),
          m_frame(FrameBytes(m_format)) {
        const auto meaning = MeaningOf(settled.fourcc);
        m_exact = meaning && meaning->format == settled.delivered;
        m_swapChroma = meaning && meaning->chromaSwapped;
        if (const auto compression = CompressionOf(settled.fourcc)) {
            m_decoder = std::make_unique<CompressedDecoder>(*compression, m_format, false);
        } else if (!m_exact) {
            m_converter = std::make_unique<detail::FrameConverter>(
                settled.fourcc, settled.width, settled.height, settled.bytesPerLine,
                settled.delivered);
        }
    }

    ~V4l2Stream() override {
        Stop();
        Unmap();
    }

    // Requests and maps the buffers; false with *why.
    bool Map(std::string* why) {
        if (m_decoder != nullptr && !m_decoder->Valid()) {
            *why = "the device's format " + FourccText(m_settled.fourcc) + " cannot be decoded";
            return false;
        }
        if (m_converter != nullptr && !m_converter->Valid()) {
            *why = "the device's format " + FourccText(m_settled.fourcc) + " cannot be converted";
            return false;
        }
        v4l2_requestbuffers request{};
        request.count = kBuffers;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Call(VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
            *why = errno == EBUSY
                       ? std::string(detail::kBusy)
                       : std::string("the device cannot stream: ") + std::strerror(errno);
            return false;
        }
        for (unsigned i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Call(VIDIOC_QUERYBUF, &buffer) != 0) {
                *why = "the device's buffers cannot be read";
                return false;
            }
            void* p = m_device->Io().Map(m_device->Fd(), buffer.length, buffer.m.offset);
            if (p == nullptr) {
                *why = "the device's buffers cannot be mapped";
                return false;
            }
            m_maps.push_back({static_cast<std::uint8_t*>(p), buffer.length});
        }
        return true;
    }

    FrameFormat Format() const override { return m_format; }
    double Fps() const override { return m_fps; }

    bool Start(std::string* why) override {
        Stop();
        for (unsigned i = 0; i < m_maps.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Call(VIDIOC_QBUF, &buffer) != 0) {
                *why = std::string("the device refused its buffers: ") + std::strerror(errno);
                return false;
            }
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Call(VIDIOC_STREAMON, &type) != 0) {
            *why = std::string("the device does not start: ") + std::strerror(errno);
            return false;
        }
        m_stopping = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    std::vector<DeviceControl> Controls() override { return m_device->Controls(); }
    bool SetControl(std::uint32_t id, std::int32_t value) override {
        return m_device->SetControl(id, value);
    }
    std::optional<VideoStandard> Standard() override { return m_device->Standard(); }
    std::string DriverVersion() override { return m_device->DriverVersion(); }
    std::vector<OfferedFormat> Offers() override {
        std::vector<OfferedFormat> offers;
        for (const FormatOffer& offer : m_device->Offers()) {
            if (Convertible(offer.fourcc) || Decodable(offer.fourcc)) {
                offers.push_back({FourccText(offer.fourcc), Decodable(offer.fourcc), offer.sizes});
            }
        }
        return offers;
    }

    void Stop() override {
        m_stopping = true;
        if (m_thread.joinable()) {
            m_thread.join();
            int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            Call(VIDIOC_STREAMOFF, &type);
        }
    }

private:
    struct Mapping {
        std::uint8_t* address;
        std::size_t length;
    };

    int Call(unsigned long request, void* arg) {
        return m_device->Io().Ioctl(m_device->Fd(), request, arg);
    }

    void Unmap() {
        for (const Mapping& map : m_maps) {
            m_device->Io().Unmap(map.address, map.length);
        }
        m_maps.clear();
    }

    void Lost(const std::string& why) {
        if (m_events.lost) {
            m_events.lost(why);
        }
    }

    void Run() {
        std::uint64_t sequence = 0;
        while (!m_stopping) {
            const int ready = m_device->Io().WaitReadable(m_device->Fd(), kWaitMs);
            if (ready == 0) {
                continue;
            }
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (ready < 0 || Call(VIDIOC_DQBUF, &buffer) != 0) {
                if (ready > 0 && errno == EAGAIN) {
                    continue;
                }
                Lost(std::string("the device stopped: ") + std::strerror(errno));
                return;
            }
            if (buffer.index < m_maps.size()) {
                // The driver says how much it filled: a short buffer is not a frame.
                const std::size_t used =
                    buffer.bytesused != 0 ? buffer.bytesused : m_maps[buffer.index].length;
                const std::size_t needed = FourccFrameBytes(
                    m_settled.fourcc, m_settled.width, m_settled.height, m_settled.bytesPerLine);
                const bool whole = m_decoder != nullptr ? used <= m_maps[buffer.index].length
                                                        : needed != 0 && used >= needed &&
                                                              m_maps[buffer.index].length >= needed;
                if ((buffer.flags & V4L2_BUF_FLAG_ERROR) == 0 && whole) {
                    Hand(m_maps[buffer.index].address, used,
                         buffer.sequence != 0 ? buffer.sequence : sequence);
                }
                ++sequence;
            }
            if (Call(VIDIOC_QBUF, &buffer) != 0) {
                Lost(std::string("the device stopped: ") + std::strerror(errno));
                return;
            }
        }
    }

    void Hand(const std::uint8_t* data, std::size_t used, std::uint64_t sequence) {
        if (m_frame.size() != FrameBytes(m_format)) {
            m_frame.assign(FrameBytes(m_format), 0);
        }
        if (m_decoder != nullptr) {
            // A buffer that decodes to no whole picture is no frame.
            if (!m_decoder->Decode(data, used, m_frame.data())) {
                return;
            }
        } else if (!m_exact) {
            m_converter->Convert(data, m_frame.data());
        } else {
            detail::CopyIntoLayer(data, m_settled.bytesPerLine, m_swapChroma, m_format,
                                  m_frame.data());
        }
        Frame frame{m_frame, m_format, sequence, MonotonicNs()};
        if (m_events.frame) {
            m_events.frame(frame);
        }
    }

    detail::ClaimGuard m_claim;
    std::unique_ptr<V4l2Device> m_device;
    V4l2Negotiated m_settled;
    FrameFormat m_format;
    double m_fps;
    StreamEvents m_events;
    std::vector<std::uint8_t> m_frame;
    bool m_exact = false;
    bool m_swapChroma = false;
    std::unique_ptr<detail::FrameConverter> m_converter;
    std::unique_ptr<CompressedDecoder> m_decoder;
    std::vector<Mapping> m_maps;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<CaptureStream> OpenV4l2Capture(V4l2Io& io, const std::string& node,
                                               const std::string& busPath,
                                               const CaptureRequest& request, StreamEvents events,
                                               OpenError* error) {
    OpenError refusal;
    if (!detail::Claim(busPath)) {
        refusal = {OpenRefusal::Busy, detail::kBusy};
    } else {
        auto device = V4l2Device::Open(io, node, &refusal.text);
        V4l2Negotiated settled;
        if (device == nullptr) {
            refusal.kind =
                refusal.text == detail::kBusy ? OpenRefusal::Busy : OpenRefusal::NoDevice;
            detail::Release(busPath);
        } else if (!device->Negotiate(request, &settled, &refusal.text)) {
            refusal.kind = OpenRefusal::Format;
            detail::Release(busPath);
        } else {
            // The stream's guard holds the claim from here on.
            auto stream = std::make_unique<V4l2Stream>(busPath, std::move(device), settled,
                                                       request.fps, std::move(events));
            if (stream->Map(&refusal.text)) {
                return stream;
            }
            refusal.kind = refusal.text == detail::kBusy ? OpenRefusal::Busy : OpenRefusal::Failed;
        }
    }
    if (error != nullptr) {
        *error = refusal;
    }
    return nullptr;
}

}  // namespace ztr::capture
