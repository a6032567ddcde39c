#include "sound_output_server.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "device_server.h"
#include "device_slot.h"
#include "device_table.h"

namespace {

constexpr std::size_t kQueueLimit = 2;

// The queue holds what the client wrote and the device thread has not played.
struct OutputDevice : ztr::sound::DeviceSlot<CSoundOutputServer> {
    IDTSoundBuffer* silence = nullptr;
    // The blocks ticked after every buffer played.
    std::mutex clockLock;
    std::vector<CSoundOutputClockServer*> clocks;

    IDTSoundBuffer* TakeFree() { return pool.Take(initData); }

    // The silence a period plays when neither the queue nor the client has a buffer for it.
    int PrepareOpen() {
        silence = ztr::sound::NewSoundBuffer(initData);
        if (silence == nullptr) {
            return CSoundOutputServer::kSilenceCreateFailed;
        }
        silence->SetInterval(0, initData.dwMaxNumSamples, 0.0f);
        return CSoundOutputServer::kOk;
    }
    void ReleaseOpen() {
        ztr::sound::ReleaseSoundBuffer(silence);
        silence = nullptr;
    }

    bool StartRunning(int /*index*/) {
        if (!device->Start()) {
            return false;
        }
        started = true;
        return true;
    }
    void StopRunning() {
        device->Stop();
        started = false;
        ReleaseBuffers();
    }

    // One device period: the oldest queued buffer, else the client's own, else silence,
    // converted into the period's PCM frames.
    void FillPeriod(int index, std::uint8_t* data) {
        IDTSoundBuffer* buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (!queue.empty()) {
                buffer = queue.front();
                queue.pop_front();
            } else if (IDTSoundBuffer* offered = TakeFree()) {
                if (client != nullptr && client->IsStartedOn(index) &&
                    client->ZtrBufferCallback(index, offered)) {
                    buffer = offered;
                } else {
                    pool.Give(offered);
                }
            }
        }
        IDTSoundBuffer* played = buffer != nullptr ? buffer : silence;
        for (WORD c = 0; c < format.nChannels; ++c) {
            played->ConvertToPCM(c, c, &format, data);
        }
        if (buffer != nullptr) {
            std::lock_guard<std::mutex> lock(queueLock);
            pool.Give(buffer);
        }
        std::lock_guard<std::mutex> lock(clockLock);
        for (CSoundOutputClockServer* clock : clocks) {
            if (clock->IsAttachedTo(index)) {
                clock->OnClockTick(index, buffer == nullptr);
            }
        }
    }
};

// The process's playback devices, listed once, as the layer names them.
using Devices = ztr::sound::DeviceTable<OutputDevice, false>;

OutputDevice* DeviceAt(int device) {
    return Devices::At(device);
}

}  // namespace

CSoundOutputServer::CSoundOutputServer() : m_started(Devices::All().size()) {}

CSoundOutputServer::~CSoundOutputServer() = default;

int CSoundOutputServer::GetNumDevices() {
    return Devices::Count();
}

std::string CSoundOutputServer::GetDeviceName(int device) {
    return Devices::NameOf(device);
}

DWORD CSoundOutputServer::GetDeviceBufferSize(int device) {
    const OutputDevice* d = DeviceAt(device);
    return d != nullptr ? d->initData.dwMaxNumSamples : 0;
}

DWORD CSoundOutputServer::GetDeviceSamplingFrequency(int device) {
    const OutputDevice* d = DeviceAt(device);
    return d != nullptr ? d->initData.dwSamplingFrequency : 0;
}

bool CSoundOutputServer::IsStartedOn(int device) const {
    return ztr::sound::DeviceFlag(m_started, device);
}

bool CSoundOutputServer::ZtrBufferCallback(int /*device*/, IDTSoundBuffer* /*buffer*/) {
    return false;
}

void CSoundOutputServer::ZtrDeviceLost(int /*device*/, const std::string& /*text*/) {}

int CSoundOutputServer::Open(int device, const WaveFormatRecord& format, DWORD samplesPerBuffer) {
    OutputDevice* d = DeviceAt(device);
    return ztr::sound::OpenServed(
        this, d, device, ztr::audio::Direction::Playback, format, samplesPerBuffer,
        [d, device](std::uint8_t* data, std::size_t) { d->FillPeriod(device, data); });
}

int CSoundOutputServer::Start(int device) {
    return ztr::sound::StartServed(this, DeviceAt(device), device, m_started);
}

// The client's flag drops once the device has stopped: the periods played until then may still
// ask it for buffers.
int CSoundOutputServer::Stop(int device) {
    return ztr::sound::UnderOpenLock<CSoundOutputServer>(DeviceAt(device), [&](OutputDevice& d) {
        if (d.started && d.client == this) {
            d.StopRunning();
        }
        m_started[device] = false;
        return kOk;
    });
}

int CSoundOutputServer::Close(int device) {
    return ztr::sound::CloseServed(this, DeviceAt(device));
}

int CSoundOutputServer::Write(int device, IDTSoundBuffer* source, DWORD left, DWORD right) {
    OutputDevice* d = DeviceAt(device);
    if (d == nullptr || source == nullptr) {
        return kNoSuchDevice;
    }
    IDTSoundBuffer* copy = nullptr;
    {
        std::lock_guard<std::mutex> lock(d->queueLock);
        copy = d->TakeFree();
    }
    if (copy == nullptr) {
        return kOk;
    }
    const DWORD samples = d->initData.dwMaxNumSamples;
    const DWORD channels[2] = {left, right};
    for (DWORD c = 0; c < std::min<DWORD>(d->initData.dwNumChannels, 2); ++c) {
        float* from = nullptr;
        float* to = nullptr;
        if (SUCCEEDED(source->GetBuffer(channels[c], &from)) &&
            SUCCEEDED(copy->GetBuffer(c, &to)) && from != nullptr && to != nullptr) {
            std::memcpy(to, from, samples * sizeof(float));
        }
    }
    std::lock_guard<std::mutex> lock(d->queueLock);
    if (d->queue.size() >= kQueueLimit) {
        d->pool.Give(d->queue.front());
        d->queue.pop_front();
    }
    d->queue.push_back(copy);
    return kOk;
}

CSoundOutputClockServer::CSoundOutputClockServer() : m_attached(Devices::All().size()) {}

CSoundOutputClockServer::~CSoundOutputClockServer() {
    for (int d = 0; d < static_cast<int>(m_attached.size()); ++d) {
        RemoveClock(d);
    }
}

bool CSoundOutputClockServer::OnClockTick(int /*device*/, bool /*silence*/) {
    return false;
}

bool CSoundOutputClockServer::IsAttachedTo(int device) const {
    return ztr::sound::DeviceFlag(m_attached, device);
}

int CSoundOutputClockServer::AddClock(int device) {
    OutputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return CSoundOutputServer::kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->clockLock);
    if (!m_attached[device].exchange(true)) {
        d->clocks.push_back(this);
    }
    return CSoundOutputServer::kOk;
}

int CSoundOutputClockServer::RemoveClock(int device) {
    OutputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return CSoundOutputServer::kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->clockLock);
    m_attached[device] = false;
    std::erase(d->clocks, this);
    return CSoundOutputServer::kOk;
}
