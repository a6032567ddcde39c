// What the fixed-buffer wave blocks share: their device list and capability calls (each block
// opens its device itself, without the device servers), the device opened on the audio device
// layer's fixed ring of buffers, and their private data (class id, version, the device's product
// name: 24 + n bytes).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/buffer_ring_device.h"
#include "platform/mmtimer.h"
#include "platform/types.h"
#include "wave_file.h"
#include "zontara/sdk/block.h"

namespace ztr::sound {

inline constexpr MMRESULT kWaveBadDevice = 2;
inline constexpr MMRESULT kWaveInvalidParam = 7;
inline constexpr DWORD kVirtualDeviceRecordHeader = 24;
inline constexpr DWORD kVirtualDeviceRecordVersion = 1;
// The spare buffer the device falls back on whenever it would otherwise run dry.
inline constexpr std::size_t kSpareBuffer = 0;

struct WaveDeviceCaps {
    std::string productName;
    WORD channels = 0;
};

// One direction's devices: the capture devices (wave input) or the playback devices.
class VirtualDevices {
public:
    explicit VirtualDevices(bool capture) : m_capture(capture) {}
    int Count() const;
    // No record: 7 without asking the layer; a device outside the list: 2.
    MMRESULT Caps(int device, WaveDeviceCaps* caps) const;
    // The "Device" combo: one item per device, "**ERROR**" for one whose capabilities fail.
    void FillCombo(CZtrBlock& block, int paramID) const;
    // The device opened for 16-bit PCM of `format`, one buffer of `samples` frames per period;
    // `stopped` runs on the device's thread if the device stops by itself.
    std::unique_ptr<ztr::audio::BufferRingDevice> Open(
        int device, const WaveFormatRecord& format, DWORD samples, std::size_t buffers,
        ztr::audio::BufferRingDevice::DoneCallback done, std::function<void()> stopped) const;
    // The user's message for `ring`, opened on `device`, that stopped by itself.
    std::string StoppedMessage(int device, const ztr::audio::BufferRingDevice& ring) const;

    HRESULT GetPrivateDataSize(int device, DWORD* size) const;
    HRESULT SavePrivateData(int device, const CLSID& clsid, void* data) const;
    // The record's device found again by the start of its name; *moved says whether `device`
    // changed (the block then tells the host), *stored is the name looked for.
    HRESULT LoadPrivateData(DWORD size, const void* data, const CLSID& clsid, int& device,
                            bool* moved, std::string* stored) const;

private:
    bool m_capture;
};

}  // namespace ztr::sound
