// The V4L2 back-end: one open capture node, its format negotiation (size, pixel code, frame
// interval, analog standard, each applied with its V4L2 call), its controls and their snapshot
// (a device's saved state), and the streaming capture that delivers frames in the requested
// layer format.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"
#include "platform/capture/v4l2_formats.h"
#include "platform/capture/v4l2_io.h"

namespace ztr::capture {

using V4l2Control = DeviceControl;

// The device's control values: id and value pairs, stored as bytes "ZVC1", a 32-bit count, then
// the pairs (32-bit id, 32-bit value), all little-endian.
struct ControlSnapshot {
    std::vector<std::pair<std::uint32_t, std::int32_t>> values;

    std::vector<std::uint8_t> Encode() const;
    // nullopt for bytes that are not a snapshot.
    static std::optional<ControlSnapshot> Decode(const std::vector<std::uint8_t>& bytes);
};

// What negotiation settled.
struct V4l2Negotiated {
    std::uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    std::uint32_t bytesPerLine = 0;
    std::uint32_t imageBytes = 0;
    PixelFormat delivered = PixelFormat::Bgr24;
    double fps = 0.0;  // the interval the driver settled on; 0 when it has none
    bool standardApplied = false;
};

class V4l2Device {
public:
    // Opens the node and checks it captures video. NULL with *why.
    static std::unique_ptr<V4l2Device> Open(V4l2Io& io, const std::string& node, std::string* why);
    ~V4l2Device();
    V4l2Device(const V4l2Device&) = delete;
    V4l2Device& operator=(const V4l2Device&) = delete;

    const std::string& Card() const { return m_card; }
    const std::string& BusInfo() const { return m_busInfo; }
    // The pixel codes the device offers, in its order.
    std::vector<std::uint32_t> Fourccs();
    // The codes with their sizes (VIDIOC_ENUM_FRAMESIZES; no sizes where the driver lists none
    // or takes a range).
    std::vector<FormatOffer> Offers();
    // The device's current format (G_FMT); nullopt when it cannot be read.
    std::optional<V4l2Negotiated> Current();

    // The driver's name and version ("uvcvideo 6.1.0").
    std::string DriverVersion() const { return m_driver; }

    // Sets the format the request asks for (uncompressed at that size where the device has it,
    // else compressed); refuses a size the driver changes ("MediaType not supported" in the
    // block's words), a format it cannot reach, a rate or standard it refuses. The device's own
    // standard stays when it already is (or includes) the one asked for.
    bool Negotiate(const CaptureRequest& request, V4l2Negotiated* settled, std::string* why);

    // The analog standard in force; nullopt for a device without standards.
    std::optional<VideoStandard> Standard();

    std::vector<V4l2Control> Controls();
    bool SetControl(std::uint32_t id, std::int32_t value);
    ControlSnapshot Snapshot();
    // Puts every value back; false when one is refused (the others are still set).
    bool Restore(const ControlSnapshot& snapshot);

    V4l2Io& Io() { return m_io; }
    int Fd() const { return m_fd; }

private:
    V4l2Device(V4l2Io& io, int fd) : m_io(io), m_fd(fd) {}
    int Call(unsigned long request, void* arg);

    V4l2Io& m_io;
    int m_fd;
    std::string m_card;
    std::string m_busInfo;
    std::string m_driver;
};

// The V4L2 capture devices of `io`, in node order (node, card name, bus path, standard). The bus
// path is the node's stable name, else the driver's bus_info; a second node with the same one
// gets "#2" after it (and so on), so every node can be opened.
std::vector<DeviceInfo> ListV4l2Devices(V4l2Io& io);

// Opens the device at `node` of `io`, negotiates the request and readies streaming capture.
std::unique_ptr<CaptureStream> OpenV4l2Capture(V4l2Io& io, const std::string& node,
                                               const std::string& busPath,
                                               const CaptureRequest& request, StreamEvents events,
                                               OpenError* error);

}  // namespace ztr::capture
