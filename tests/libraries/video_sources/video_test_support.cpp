#include "video_test_support.h"

#include <cstring>

#include "platform/capture/capture_device.h"
#include "platform/capture/test_pattern.h"
#include "platform/sync.h"

namespace videotest {

bool WaitForWake(gentest::GenericHost& host, DWORD ms) {
    HANDLE wake = host.scheduler.WakeEvent();
    return wake != nullptr && WaitForSingleObject(wake, ms) == WAIT_OBJECT_0;
}

bool RunOnce(gentest::GenericHost& host) {
    if (!WaitForWake(host)) {
        return false;
    }
    return SUCCEEDED(host.Execute());
}

ZTR_IMAGE_INIT_DATA OutputFormat(gentest::GenericHost& host, int ID) {
    const gentest::Bytes bytes = host.scheduler.OutputInitData(ID);
    ZTR_IMAGE_INIT_DATA format{};
    if (bytes.size() == ZTR_IMAGE_INIT_DATA_SIZE) {
        format = ZtrImageInitDataFromBytes(bytes.data());
    }
    return format;
}

IplImage* OutputImage(gentest::GenericHost& host, int ID) {
    IZontaraDatatype* object = host.scheduler.Output(ID);
    if (object == nullptr) {
        return nullptr;
    }
    IDTImage* image = nullptr;
    if (FAILED(object->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image))) ||
        image == nullptr) {
        return nullptr;
    }
    void* ipl = nullptr;
    image->GetIplImage(&ipl);
    image->Release();
    return static_cast<IplImage*>(ipl);
}

std::vector<std::uint8_t> PictureOf(const IplImage& image) {
    std::vector<std::uint8_t> picture;
    const bool planar = image.dataOrder == IPL_DATA_ORDER_PLANE;
    const int planes = planar ? image.nChannels : 1;
    const int row = planar ? image.width : image.width * image.nChannels;
    for (int p = 0; p < planes; ++p) {
        const char* base =
            image.imageData + static_cast<std::ptrdiff_t>(p) * image.widthStep * image.height;
        for (int y = 0; y < image.height; ++y) {
            const int from = image.origin == IPL_ORIGIN_BL ? image.height - 1 - y : y;
            const auto* line = reinterpret_cast<const std::uint8_t*>(
                base + static_cast<std::ptrdiff_t>(from) * image.widthStep);
            picture.insert(picture.end(), line, line + row);
        }
    }
    return picture;
}

std::vector<std::uint8_t> Pattern(std::uint64_t n, const ztr::capture::FrameFormat& format) {
    std::vector<std::uint8_t> frame(ztr::capture::FrameBytes(format));
    ztr::capture::DrawTestPattern(n, format, frame.data());
    return frame;
}

int DeviceIndex(const char* name) {
    const auto devices = ztr::capture::ListDevices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace videotest
