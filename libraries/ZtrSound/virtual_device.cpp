#include "virtual_device.h"

#include <cstring>

#include "device_record.h"
#include "device_slot.h"
#include "sound_input_server.h"
#include "sound_output_server.h"
#include "zontara/datatypes/le_codec.h"

namespace ztr::sound {

namespace {

// The layer's devices take any channel count: they are reported as stereo.
constexpr WORD kReportedChannels = 2;

}  // namespace

int VirtualDevices::Count() const {
    return m_capture ? CSoundInputServer::GetNumDevices() : CSoundOutputServer::GetNumDevices();
}

MMRESULT VirtualDevices::Caps(int device, WaveDeviceCaps* caps) const {
    if (caps == nullptr) {
        return kWaveInvalidParam;
    }
    if (device < 0 || device >= Count()) {
        return kWaveBadDevice;
    }
    caps->productName = m_capture ? CSoundInputServer::GetDeviceName(device)
                                  : CSoundOutputServer::GetDeviceName(device);
    caps->channels = kReportedChannels;
    return MMSYSERR_NOERROR;
}

void VirtualDevices::FillCombo(CZtrBlock& block, int paramID) const {
    const int count = Count();
    block.SetNumComboItems(paramID, count);
    for (int d = 0; d < count; ++d) {
        WaveDeviceCaps caps;
        block.SetComboItemLabel(
            paramID, d,
            Caps(d, &caps) == MMSYSERR_NOERROR ? caps.productName.c_str() : "**ERROR**");
    }
}

std::unique_ptr<ztr::audio::BufferRingDevice> VirtualDevices::Open(
    int device, const WaveFormatRecord& format, DWORD samples, std::size_t buffers,
    ztr::audio::BufferRingDevice::DoneCallback done, std::function<void()> stopped) const {
    WaveDeviceCaps caps;
    if (Caps(device, &caps) != MMSYSERR_NOERROR) {
        return nullptr;
    }
    const auto direction =
        m_capture ? ztr::audio::Direction::Capture : ztr::audio::Direction::Playback;
    ztr::audio::OpenParams params = DeviceOpenParams(direction, format, samples);
    params.onFailure = std::move(stopped);
    return ztr::audio::BufferRingDevice::Open(caps.productName, params, buffers, std::move(done),
                                              nullptr);
}

std::string VirtualDevices::StoppedMessage(int device,
                                           const ztr::audio::BufferRingDevice& ring) const {
    WaveDeviceCaps caps;
    const std::string name = Caps(device, &caps) == MMSYSERR_NOERROR ? caps.productName : "";
    return ztr::audio::StoppedDeviceMessage(name, ring.Error());
}

HRESULT VirtualDevices::GetPrivateDataSize(int device, DWORD* size) const {
    if (size == nullptr) {
        return E_POINTER;
    }
    WaveDeviceCaps caps;
    if (Caps(device, &caps) != MMSYSERR_NOERROR) {
        *size = kVirtualDeviceRecordHeader;
        return E_FAIL;
    }
    *size = kVirtualDeviceRecordHeader + static_cast<DWORD>(caps.productName.size());
    return S_OK;
}

HRESULT VirtualDevices::SavePrivateData(int device, const CLSID& clsid, void* data) const {
    if (data == nullptr) {
        return E_POINTER;
    }
    WaveDeviceCaps caps;
    if (Caps(device, &caps) != MMSYSERR_NOERROR) {
        caps.productName.clear();
    }
    auto* p = static_cast<BYTE*>(data);
    ztr::le::StoreGuid(p, clsid);
    ztr::le::StoreU32(p + 16, kVirtualDeviceRecordVersion);
    ztr::le::StoreU32(p + 20, static_cast<DWORD>(caps.productName.size()));
    std::memcpy(p + kVirtualDeviceRecordHeader, caps.productName.data(), caps.productName.size());
    return S_OK;
}

HRESULT VirtualDevices::LoadPrivateData(DWORD size, const void* data, const CLSID& clsid,
                                        int& device, bool* moved, std::string* stored) const {
    *moved = false;
    const auto* p = static_cast<const BYTE*>(data);
    if (size < kVirtualDeviceRecordHeader || p == nullptr) {
        return E_FAIL;
    }
    const DWORD length = ztr::le::LoadU32(p + 20);
    if (length == 0 || size != kVirtualDeviceRecordHeader + length) {
        return S_OK;
    }
    if (!(ztr::le::LoadGuid(p) == clsid)) {
        return E_FAIL;
    }
    stored->assign(reinterpret_cast<const char*>(p + kVirtualDeviceRecordHeader), length);
    const int found = FindDeviceByName(device, *stored, Count(), [this](int d) {
        WaveDeviceCaps caps;
        return Caps(d, &caps) == MMSYSERR_NOERROR ? caps.productName : std::string();
    });
    *moved = found != device;
    device = found;
    return S_OK;
}

}  // namespace ztr::sound
