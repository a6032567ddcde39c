#include "sound_input_server.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "device_table.h"
#include "platform/audio/audio_device.h"
#include "sound_buffers.h"

namespace {

struct InputDevice {
    std::string name;
    std::mutex openLock;  // open, close, start and stop
    std::unique_ptr<ztr::audio::Device> device;
    ZTR_SOUNDBUFFER_INIT_DATA initData{};
    WaveFormatRecord format{};
    CSoundInputServer* client = nullptr;
    bool started = false;
    std::thread clients;
    // What the device thread captured and the clients thread has not delivered; the pool.
    std::mutex queueLock;
    std::condition_variable dataReady;
    bool stopping = false;
    std::deque<IDTSoundBuffer*> queue;
    ztr::sound::SoundBufferPool pool;

    // Device thread: one period into a pooled buffer; only the newest waits.
    void Captured(const std::uint8_t* data) {
        IDTSoundBuffer* buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            buffer = pool.Take(initData);
        }
        if (buffer == nullptr) {
            return;  // this period is lost; the device goes on
        }
        for (WORD c = 0; c < format.nChannels; ++c) {
            buffer->ConvertFromPCM(c, c, &format, const_cast<std::uint8_t*>(data));
        }
        {
            std::lock_guard<std::mutex> lock(queueLock);
            for (IDTSoundBuffer* old : queue) {
                pool.Give(old);
            }
            queue.clear();
            queue.push_back(buffer);
        }
        dataReady.notify_one();
    }

    void DeliverLoop(int index) {
        std::unique_lock<std::mutex> lock(queueLock);
        for (;;) {
            dataReady.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                return;
            }
            IDTSoundBuffer* buffer = queue.front();
            queue.pop_front();
            lock.unlock();
            if (client != nullptr && client->IsStartedOn(index)) {
                client->ZtrDataCallback(index, buffer);
            }
            lock.lock();
            pool.Give(buffer);
        }
    }

    void StopCapture() {
        device->Stop();
        {
            std::lock_guard<std::mutex> lock(queueLock);
            stopping = true;
        }
        dataReady.notify_one();
        clients.join();
        std::lock_guard<std::mutex> lock(queueLock);
        for (IDTSoundBuffer* buffer : queue) {
            pool.Give(buffer);
        }
        queue.clear();
        pool.ReleaseAll();
        started = false;
    }
};

using Devices = ztr::sound::DeviceTable<InputDevice, true>;

InputDevice* DeviceAt(int device) {
    return Devices::At(device);
}

}  // namespace

CSoundInputServer::CSoundInputServer() : m_started(Devices::All().size()) {}

CSoundInputServer::~CSoundInputServer() = default;

int CSoundInputServer::GetNumDevices() {
    return Devices::Count();
}

std::string CSoundInputServer::GetDeviceName(int device) {
    return Devices::NameOf(device);
}

bool CSoundInputServer::IsStartedOn(int device) const {
    return device >= 0 && device < static_cast<int>(m_started.size()) && m_started[device].load();
}

void CSoundInputServer::ZtrDataCallback(int /*device*/, IDTSoundBuffer* /*buffer*/) {}

int CSoundInputServer::Open(int device, const WaveFormatRecord& format, DWORD samplesPerBuffer) {
    InputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->openLock);
    if (d->client != nullptr) {
        return kHasClient;
    }
    d->format = format;
    d->initData = {format.nChannels, samplesPerBuffer, format.nSamplesPerSec};
    ztr::audio::OpenParams params;
    params.direction = ztr::audio::Direction::Capture;
    params.format = {format.nChannels, format.nSamplesPerSec, format.wBitsPerSample};
    params.periodFrames = samplesPerBuffer;
    params.ringPeriods = 2;
    d->device = ztr::audio::OpenDevice(
        d->name, params, [d](std::uint8_t* data, std::size_t) { d->Captured(data); }, nullptr);
    if (d->device == nullptr) {
        return kOpenFailed;
    }
    d->client = this;
    return kOk;
}

int CSoundInputServer::Start(int device) {
    InputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->openLock);
    if (d->client != this || d->device == nullptr) {
        return kStartFailed;
    }
    m_started[device] = true;
    if (!d->started) {
        d->stopping = false;
        d->clients = std::thread([d, device] { d->DeliverLoop(device); });
        d->started = true;
        if (!d->device->Start()) {
            d->StopCapture();
            m_started[device] = false;
            return kStartFailed;
        }
    }
    return kOk;
}

int CSoundInputServer::Stop(int device) {
    InputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->openLock);
    m_started[device] = false;
    if (d->started && d->client == this) {
        d->StopCapture();
    }
    return kOk;
}

int CSoundInputServer::Close(int device) {
    InputDevice* d = DeviceAt(device);
    if (d == nullptr) {
        return kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(d->openLock);
    if (d->client != this) {
        return kOk;
    }
    if (d->started) {
        d->StopCapture();
    }
    d->device.reset();
    d->client = nullptr;
    return kOk;
}
