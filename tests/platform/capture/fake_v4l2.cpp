#include "fake_v4l2.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/capture/v4l2_formats.h"

namespace fakev4l2 {

namespace {

void CopyText(__u8* to, std::size_t size, const char* text) {
    std::strncpy(reinterpret_cast<char*>(to), text, size - 1);
}

int Fail(int error) {
    errno = error;
    return -1;
}

}  // namespace

int FakeV4l2::Open(const std::string& node) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (node != this->node || m_gone) {
        return Fail(ENOENT);
    }
    if (busy) {
        return Fail(EBUSY);
    }
    ++m_open;
    if (m_format.width == 0) {
        m_format.pixelformat = fourccs.front();
        m_format.width = static_cast<__u32>(SizesOf(fourccs.front()).front().width);
        m_format.height = static_cast<__u32>(SizesOf(fourccs.front()).front().height);
    }
    return fd;
}

void FakeV4l2::Close(int /*fd*/) {
    std::lock_guard<std::mutex> guard(m_lock);
    --m_open;
}

int FakeV4l2::Ioctl(int fd, unsigned long request, void* arg) {
    if (fd != this->fd) {
        return Fail(EBADF);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_gone) {
        return Fail(ENODEV);
    }
    return Answer(request, arg);
}

int FakeV4l2::Answer(unsigned long request, void* arg) {
    switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* caps = static_cast<v4l2_capability*>(arg);
            *caps = {};
            CopyText(caps->driver, sizeof caps->driver, "fakecam");
            CopyText(caps->card, sizeof caps->card, card.c_str());
            CopyText(caps->bus_info, sizeof caps->bus_info, busInfo.c_str());
            caps->version = 0x060102;
            caps->device_caps =
                captures ? V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING : V4L2_CAP_META_CAPTURE;
            caps->capabilities = caps->device_caps | V4L2_CAP_DEVICE_CAPS;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* desc = static_cast<v4l2_fmtdesc*>(arg);
            if (desc->index >= fourccs.size()) {
                return Fail(EINVAL);
            }
            desc->pixelformat = fourccs[desc->index];
            return 0;
        }
        case VIDIOC_G_FMT:
            static_cast<v4l2_format*>(arg)->fmt.pix = m_format;
            return 0;
        case VIDIOC_S_FMT: {
            if (m_streaming) {
                return Fail(EBUSY);
            }
            auto& pix = static_cast<v4l2_format*>(arg)->fmt.pix;
            if (std::find(fourccs.begin(), fourccs.end(), pix.pixelformat) == fourccs.end()) {
                pix.pixelformat = fourccs.front();
            }
            // The nearest size the camera has for the code.
            const std::vector<Size>& offered = SizesOf(pix.pixelformat);
            Size best = offered.front();
            auto distance = [&](const Size& size) {
                return std::abs(size.width - static_cast<int>(pix.width)) +
                       std::abs(size.height - static_cast<int>(pix.height));
            };
            for (const Size& size : offered) {
                if (distance(size) < distance(best)) {
                    best = size;
                }
            }
            pix.width = static_cast<__u32>(best.width);
            pix.height = static_cast<__u32>(best.height);
            const bool packed2 =
                pix.pixelformat == V4L2_PIX_FMT_YUYV || pix.pixelformat == V4L2_PIX_FMT_UYVY;
            const bool packed3 =
                pix.pixelformat == V4L2_PIX_FMT_BGR24 || pix.pixelformat == V4L2_PIX_FMT_RGB24;
            const bool compressed = ztr::capture::Decodable(pix.pixelformat);
            pix.bytesperline = compressed ? 0
                                          : static_cast<__u32>(best.width * (packed3   ? 3
                                                                             : packed2 ? 2
                                                                                       : 1)) +
                                                padding;
            pix.sizeimage = static_cast<__u32>(
                compressed ? static_cast<std::size_t>(best.width) * best.height * 2
                           : ztr::capture::FourccFrameBytes(pix.pixelformat, best.width,
                                                            best.height, pix.bytesperline));
            m_format = pix;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* size = static_cast<v4l2_frmsizeenum*>(arg);
            const auto& offered = SizesOf(size->pixel_format);
            if (!listsSizes || size->index >= offered.size() ||
                std::find(fourccs.begin(), fourccs.end(), size->pixel_format) == fourccs.end()) {
                return Fail(EINVAL);
            }
            size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            size->discrete.width = static_cast<__u32>(offered[size->index].width);
            size->discrete.height = static_cast<__u32>(offered[size->index].height);
            return 0;
        }
        case VIDIOC_G_PARM: {
            auto* parm = static_cast<v4l2_streamparm*>(arg);
            parm->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
            parm->parm.capture.timeperframe = m_interval;
            return 0;
        }
        case VIDIOC_S_PARM: {
            auto* parm = static_cast<v4l2_streamparm*>(arg);
            m_interval = parm->parm.capture.timeperframe;
            return 0;
        }
        case VIDIOC_G_STD:
            if (!hasStandards) {
                return Fail(ENODATA);
            }
            *static_cast<v4l2_std_id*>(arg) = m_standard;
            return 0;
        case VIDIOC_S_STD:
            if (!hasStandards) {
                return Fail(ENODATA);
            }
            m_standard = *static_cast<v4l2_std_id*>(arg);
            return 0;
        case VIDIOC_QUERYCTRL: {
            auto* query = static_cast<v4l2_queryctrl*>(arg);
            const std::uint32_t after = query->id & ~V4L2_CTRL_FLAG_NEXT_CTRL;
            const bool next = (query->id & V4L2_CTRL_FLAG_NEXT_CTRL) != 0;
            auto it = next ? m_controls.upper_bound(after) : m_controls.find(after);
            if (it == m_controls.end()) {
                return Fail(EINVAL);
            }
            *query = {};
            query->id = it->first;
            if (it->first == kBrightness) {
                CopyText(query->name, sizeof query->name, "Brightness");
                query->type = V4L2_CTRL_TYPE_INTEGER;
                query->maximum = 255;
                query->step = 1;
                query->default_value = 128;
            } else if (it->first == kAutoGain) {
                CopyText(query->name, sizeof query->name, "Gain, Automatic");
                query->type = V4L2_CTRL_TYPE_BOOLEAN;
                query->maximum = 1;
                query->step = 1;
                query->default_value = 1;
            } else {
                CopyText(query->name, sizeof query->name, "Power Line Frequency");
                query->type = V4L2_CTRL_TYPE_MENU;
                query->maximum = 2;
                query->step = 1;
                query->default_value = 1;
            }
            return 0;
        }
        case VIDIOC_QUERYMENU: {
            auto* item = static_cast<v4l2_querymenu*>(arg);
            static const char* const kLabels[] = {"Disabled", "50 Hz", "60 Hz"};
            if (item->id != kPowerLine || item->index > 2) {
                return Fail(EINVAL);
            }
            CopyText(item->name, sizeof item->name, kLabels[item->index]);
            return 0;
        }
        case VIDIOC_G_CTRL: {
            auto* control = static_cast<v4l2_control*>(arg);
            const auto it = m_controls.find(control->id);
            if (it == m_controls.end()) {
                return Fail(EINVAL);
            }
            control->value = it->second;
            return 0;
        }
        case VIDIOC_S_CTRL: {
            auto* control = static_cast<v4l2_control*>(arg);
            const auto it = m_controls.find(control->id);
            if (it == m_controls.end() || control->value < 0 || control->value > 255) {
                return Fail(EINVAL);
            }
            it->second = control->value;
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto* request = static_cast<v4l2_requestbuffers*>(arg);
            m_buffers.assign(request->count, std::vector<std::uint8_t>(m_format.sizeimage));
            return 0;
        }
        case VIDIOC_QUERYBUF: {
            auto* buffer = static_cast<v4l2_buffer*>(arg);
            if (buffer->index >= m_buffers.size()) {
                return Fail(EINVAL);
            }
            buffer->length = static_cast<__u32>(m_buffers[buffer->index].size());
            buffer->m.offset = buffer->index * 4096;
            return 0;
        }
        case VIDIOC_QBUF:
            m_queued.push_back(static_cast<v4l2_buffer*>(arg)->index);
            return 0;
        case VIDIOC_DQBUF: {
            if (m_queued.empty()) {
                return Fail(EAGAIN);
            }
            auto* buffer = static_cast<v4l2_buffer*>(arg);
            buffer->index = m_queued.front();
            m_queued.pop_front();
            auto& data = m_buffers[buffer->index];
            if (makeFrame) {
                makeFrame(m_served, data.data(), data.size());
            }
            buffer->bytesused = bytesUsed ? bytesUsed(m_served) : 0;
            buffer->sequence = static_cast<__u32>(m_served);
            ++m_served;
            return 0;
        }
        case VIDIOC_STREAMON:
            m_streaming = true;
            m_served = 0;
            return 0;
        case VIDIOC_STREAMOFF:
            m_streaming = false;
            m_queued.clear();
            return 0;
        default:
            return Fail(ENOTTY);
    }
}

void* FakeV4l2::Map(int /*fd*/, std::size_t length, off_t offset) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto index = static_cast<std::size_t>(offset / 4096);
    if (index >= m_buffers.size() || m_buffers[index].size() != length) {
        return nullptr;
    }
    return m_buffers[index].data();
}

void FakeV4l2::Unmap(void* /*address*/, std::size_t /*length*/) {}

const std::vector<Size>& FakeV4l2::SizesOf(std::uint32_t fourcc) const {
    const auto own = sizesOf.find(fourcc);
    return own != sizesOf.end() ? own->second : sizes;
}

int FakeV4l2::WaitReadable(int /*fd*/, int /*timeoutMs*/) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_gone ||
        (framesBeforeUnplug >= 0 && m_served >= static_cast<std::uint64_t>(framesBeforeUnplug))) {
        m_gone = true;
        errno = ENODEV;
        return -1;
    }
    return m_streaming && !m_queued.empty() ? 1 : 0;
}

v4l2_pix_format FakeV4l2::Format() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_format;
}

v4l2_fract FakeV4l2::Interval() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_interval;
}

v4l2_std_id FakeV4l2::Standard() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_standard;
}

void FakeV4l2::SetStandard(v4l2_std_id standard) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_standard = standard;
}

std::int32_t FakeV4l2::Control(std::uint32_t id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? -1 : it->second;
}

int FakeV4l2::OpenCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

bool FakeV4l2::Streaming() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streaming;
}

bool FakeV4l2::Gone() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_gone;
}

std::vector<std::string> FakeBus::Nodes() {
    std::vector<std::string> nodes;
    for (FakeV4l2* node : m_nodes) {
        nodes.push_back(node->node);
    }
    return nodes;
}

FakeV4l2* FakeBus::ByFd(int fd) const {
    for (FakeV4l2* node : m_nodes) {
        if (node->fd == fd) {
            return node;
        }
    }
    return nullptr;
}

FakeV4l2* FakeBus::ByNode(const std::string& name) const {
    for (FakeV4l2* node : m_nodes) {
        if (node->node == name) {
            return node;
        }
    }
    return nullptr;
}

int FakeBus::Open(const std::string& node) {
    FakeV4l2* device = ByNode(node);
    return device != nullptr ? device->Open(node) : Fail(ENOENT);
}

void FakeBus::Close(int fd) {
    if (FakeV4l2* device = ByFd(fd)) {
        device->Close(fd);
    }
}

int FakeBus::Ioctl(int fd, unsigned long request, void* arg) {
    FakeV4l2* device = ByFd(fd);
    return device != nullptr ? device->Ioctl(fd, request, arg) : Fail(EBADF);
}

void* FakeBus::Map(int fd, std::size_t length, off_t offset) {
    FakeV4l2* device = ByFd(fd);
    return device != nullptr ? device->Map(fd, length, offset) : nullptr;
}

void FakeBus::Unmap(void* /*address*/, std::size_t /*length*/) {}

int FakeBus::WaitReadable(int fd, int timeoutMs) {
    FakeV4l2* device = ByFd(fd);
    return device != nullptr ? device->WaitReadable(fd, timeoutMs) : Fail(EBADF);
}

std::string FakeBus::StableName(const std::string& node) {
    FakeV4l2* device = ByNode(node);
    return device != nullptr ? device->StableName(node) : std::string();
}

}  // namespace fakev4l2
