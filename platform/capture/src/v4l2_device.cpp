#include "platform/capture/v4l2_device.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "device_claims.h"

namespace ztr::capture {

namespace {

std::string Text(const __u8* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const char*>(bytes);
    return std::string(p, strnlen(p, size));
}

void Say(std::string* why, std::string text) {
    if (why != nullptr) {
        *why = std::move(text);
    }
}

void StoreU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint8_t kSnapshotMagic[4] = {'Z', 'V', 'C', '1'};

// "YUYV 640x480 320x240, MJPG 1280x720".
std::string OffersText(const std::vector<FormatOffer>& offers) {
    std::string text;
    for (const FormatOffer& offer : offers) {
        // Each piece appended on its own: GCC 12 at -O3 takes a literal put before a temporary
        // string for an overlapping copy (a false -Wrestrict).
        if (!text.empty())
            text += ", ";
        text += FourccText(offer.fourcc);
        for (const auto& [w, h] : offer.sizes) {
            text += ' ';
            text += std::to_string(w);
            text += 'x';
            text += std::to_string(h);
        }
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> ControlSnapshot::Encode() const {
    std::vector<std::uint8_t> out(std::begin(kSnapshotMagic), std::end(kSnapshotMagic));
    StoreU32(out, static_cast<std::uint32_t>(values.size()));
    for (const auto& [id, value] : values) {
        StoreU32(out, id);
        StoreU32(out, static_cast<std::uint32_t>(value));
    }
    return out;
}

std::optional<ControlSnapshot> ControlSnapshot::Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSnapshotMagic, 4) != 0) {
        return std::nullopt;
    }
    const std::uint32_t count = LoadU32(bytes.data() + 4);
    if ((bytes.size() - 8) / 8 < count || bytes.size() != 8 + 8 * static_cast<std::size_t>(count)) {
        return std::nullopt;
    }
    ControlSnapshot snapshot;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes.data() + 8 + 8 * static_cast<std::size_t>(i);
        snapshot.values.emplace_back(LoadU32(p), static_cast<std::int32_t>(LoadU32(p + 4)));
    }
    return snapshot;
}

std::unique_ptr<V4l2Device> V4l2Device::Open(V4l2Io& io, const std::string& node,
                                             std::string* why) {
    const int fd = io.Open(node);
    if (fd < 0) {
        const int error = errno;
        Say(why, error == EBUSY ? std::string(detail::kBusy) : node + ": " + std::strerror(error));
        return nullptr;
    }
    std::unique_ptr<V4l2Device> device(new V4l2Device(io, fd));
    v4l2_capability caps{};
    if (device->Call(VIDIOC_QUERYCAP, &caps) != 0) {
        Say(why, node + " is not a V4L2 device");
        return nullptr;
    }
    const std::uint32_t has =
        (caps.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? caps.device_caps : caps.capabilities;
    if ((has & V4L2_CAP_VIDEO_CAPTURE) == 0) {
        Say(why, node + " does not capture video");
        return nullptr;
    }
    device->m_card = Text(caps.card, sizeof caps.card);
    device->m_busInfo = Text(caps.bus_info, sizeof caps.bus_info);
    device->m_driver = Text(caps.driver, sizeof caps.driver) + " " +
                       std::to_string((caps.version >> 16) & 0xFF) + "." +
                       std::to_string((caps.version >> 8) & 0xFF) + "." +
                       std::to_string(caps.version & 0xFF);
    return device;
}

V4l2Device::~V4l2Device() {
    m_io.Close(m_fd);
}

int V4l2Device::Call(unsigned long request, void* arg) {
    return m_io.Ioctl(m_fd, request, arg);
}

std::vector<std::uint32_t> V4l2Device::Fourccs() {
    std::vector<std::uint32_t> codes;
    for (std::uint32_t index = 0;; ++index) {
        v4l2_fmtdesc desc{};
        desc.index = index;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Call(VIDIOC_ENUM_FMT, &desc) != 0) {
            break;
        }
        codes.push_back(desc.pixelformat);
    }
    return codes;
}

std::vector<FormatOffer> V4l2Device::Offers() {
    std::vector<FormatOffer> offers;
    for (const std::uint32_t code : Fourccs()) {
        FormatOffer offer{code, {}};
        for (std::uint32_t index = 0;; ++index) {
            v4l2_frmsizeenum size{};
            size.index = index;
            size.pixel_format = code;
            if (Call(VIDIOC_ENUM_FRAMESIZES, &size) != 0 ||
                size.type != V4L2_FRMSIZE_TYPE_DISCRETE) {
                break;
            }
            offer.sizes.emplace_back(static_cast<int>(size.discrete.width),
                                     static_cast<int>(size.discrete.height));
        }
        offers.push_back(std::move(offer));
    }
    return offers;
}

std::optional<V4l2Negotiated> V4l2Device::Current() {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Call(VIDIOC_G_FMT, &format) != 0) {
        return std::nullopt;
    }
    V4l2Negotiated current;
    current.fourcc = format.fmt.pix.pixelformat;
    current.width = static_cast<int>(format.fmt.pix.width);
    current.height = static_cast<int>(format.fmt.pix.height);
    current.bytesPerLine = format.fmt.pix.bytesperline;
    current.imageBytes = format.fmt.pix.sizeimage;
    return current;
}

bool V4l2Device::Negotiate(const CaptureRequest& request, V4l2Negotiated* settled,
                           std::string* why) {
    V4l2Negotiated result;
    if (request.deviceFormat) {
        const auto current = Current();
        const auto meaning = current ? MeaningOf(current->fourcc) : std::nullopt;
        if (!meaning) {
            Say(why, "the device's format " +
                         (current ? FourccText(current->fourcc) : std::string("(unknown)")) +
                         " is not supported");
            return false;
        }
        result = *current;
        result.delivered = meaning->format;
    } else {
        const auto offers = Offers();
        const auto fourcc = ChooseFourcc(request.format.pixels, offers, request.format.width,
                                         request.format.height);
        if (!fourcc) {
            const bool usable = std::any_of(offers.begin(), offers.end(), [](const FormatOffer& o) {
                return Convertible(o.fourcc) || Decodable(o.fourcc);
            });
            Say(why, usable ? "the device does not offer " + std::to_string(request.format.width) +
                                  "x" + std::to_string(request.format.height) + " (it offers " +
                                  OffersText(offers) + ")"
                            : std::string("the device cannot deliver ") +
                                  PixelFormatName(request.format.pixels));
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<__u32>(request.format.width);
        format.fmt.pix.height = static_cast<__u32>(request.format.height);
        format.fmt.pix.pixelformat = *fourcc;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        if (Call(VIDIOC_S_FMT, &format) != 0) {
            Say(why, std::string("the device refused the format: ") + std::strerror(errno));
            return false;
        }
        if (static_cast<int>(format.fmt.pix.width) != request.format.width ||
            static_cast<int>(format.fmt.pix.height) != request.format.height ||
            format.fmt.pix.pixelformat != *fourcc) {
            Say(why, "the device does not support " + std::to_string(request.format.width) + "x" +
                         std::to_string(request.format.height) + " " + FourccText(*fourcc) +
                         " (it offers " + std::to_string(format.fmt.pix.width) + "x" +
                         std::to_string(format.fmt.pix.height) + " " +
                         FourccText(format.fmt.pix.pixelformat) + ")");
            return false;
        }
        result.fourcc = *fourcc;
        result.width = request.format.width;
        result.height = request.format.height;
        result.bytesPerLine = format.fmt.pix.bytesperline;
        result.imageBytes = format.fmt.pix.sizeimage;
        result.delivered = request.format.pixels;
    }
    if (FrameBytes({result.delivered, result.width, result.height}) == 0) {
        Say(why, "the size does not suit the format");
        return false;
    }
    // The rate, where the driver has frame intervals.
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (request.fps > 0.0 && Call(VIDIOC_G_PARM, &parm) == 0 &&
        (parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME) != 0) {
        parm.parm.capture.timeperframe.numerator = 1000;
        parm.parm.capture.timeperframe.denominator =
            static_cast<__u32>(std::lround(request.fps * 1000.0));
        if (Call(VIDIOC_S_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator != 0) {
            result.fps = static_cast<double>(parm.parm.capture.timeperframe.denominator) /
                         parm.parm.capture.timeperframe.numerator;
        }
    }
    // The analog standard, on a device that has standards at all, unless it is in force.
    if (request.standard != 0) {
        v4l2_std_id current = 0;
        if (Call(VIDIOC_G_STD, &current) == 0 && (current & request.standard) == 0) {
            v4l2_std_id wanted = request.standard;
            if (Call(VIDIOC_S_STD, &wanted) != 0) {
                Say(why, "the device refused the video standard");
                return false;
            }
            result.standardApplied = true;
        }
    }
    if (settled != nullptr) {
        *settled = result;
    }
    return true;
}

std::optional<VideoStandard> V4l2Device::Standard() {
    v4l2_std_id current = 0;
    if (Call(VIDIOC_G_STD, &current) != 0) {
        return std::nullopt;
    }
    return current;
}

std::vector<V4l2Control> V4l2Device::Controls() {
    std::vector<V4l2Control> controls;
    v4l2_queryctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Call(VIDIOC_QUERYCTRL, &query) == 0) {
        const std::uint32_t id = query.id;
        const bool usable =
            (query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) == 0 &&
            (query.type == V4L2_CTRL_TYPE_INTEGER || query.type == V4L2_CTRL_TYPE_BOOLEAN ||
             query.type == V4L2_CTRL_TYPE_MENU);
        if (usable) {
            V4l2Control control;
            control.id = id;
            control.name = Text(query.name, sizeof query.name);
            control.kind = query.type == V4L2_CTRL_TYPE_BOOLEAN ? DeviceControl::Kind::Boolean
                           : query.type == V4L2_CTRL_TYPE_MENU  ? DeviceControl::Kind::Menu
                                                                : DeviceControl::Kind::Integer;
            control.minimum = query.minimum;
            control.maximum = query.maximum;
            control.step = query.step;
            control.defaultValue = query.default_value;
            v4l2_control value{};
            value.id = id;
            if (Call(VIDIOC_G_CTRL, &value) == 0) {
                control.value = value.value;
            }
            if (query.type == V4L2_CTRL_TYPE_MENU) {
                for (std::int32_t k = query.minimum; k <= query.maximum; ++k) {
                    v4l2_querymenu item{};
                    item.id = id;
                    item.index = static_cast<__u32>(k);
                    if (Call(VIDIOC_QUERYMENU, &item) == 0) {
                        control.menu.emplace_back(k, Text(item.name, sizeof item.name));
                    }
                }
            }
            controls.push_back(std::move(control));
        }
        query = {};
        query.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return controls;
}

bool V4l2Device::SetControl(std::uint32_t id, std::int32_t value) {
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return Call(VIDIOC_S_CTRL, &control) == 0;
}

ControlSnapshot V4l2Device::Snapshot() {
    ControlSnapshot snapshot;
    for (const V4l2Control& control : Controls()) {
        snapshot.values.emplace_back(control.id, control.value);
    }
    return snapshot;
}

bool V4l2Device::Restore(const ControlSnapshot& snapshot) {
    bool all = true;
    for (const auto& [id, value] : snapshot.values) {
        all = SetControl(id, value) && all;
    }
    return all;
}

std::vector<DeviceInfo> ListV4l2Devices(V4l2Io& io) {
    std::vector<DeviceInfo> devices;
    for (const std::string& node : io.Nodes()) {
        auto device = V4l2Device::Open(io, node, nullptr);
        if (device == nullptr) {
            continue;
        }
        std::string path = io.StableName(node);
        if (path.empty()) {
            path = device->BusInfo().empty() ? node : device->BusInfo();
        }
        const std::string base = path;
        for (int n = 2; std::any_of(devices.begin(), devices.end(),
                                    [&](const DeviceInfo& d) { return d.busPath == path; });
             ++n) {
            path = base + "#" + std::to_string(n);
        }
        devices.push_back({device->Card(), path, node, device->Standard()});
    }
    return devices;
}

}  // namespace ztr::capture
