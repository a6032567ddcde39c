#include "sound_input_server.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "device_server.h"
#include "device_slot.h"
#include "device_table.h"

namespace {

// The queue holds what the device thread captured and the clients thread has not delivered.
struct InputDevice : ztr::sound::DeviceSlot<CSoundInputServer> {
    std::thread clients;
    std::condition_variable dataReady;
    bool stopping = false;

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

    // Capture needs nothing beside the device.
    int PrepareOpen() { return CSoundInputServer::kOk; }
    void ReleaseOpen() {}

    bool StartRunning(int index) {
        stopping = false;
        clients = std::thread([this, index] { DeliverLoop(index); });
        started = true;
        if (!device->Start()) {
            StopRunning();
            return false;
        }
        return true;
    }

    void StopRunning() {
        device->Stop();
        {
            std::lock_guard<std::mutex> lock(queueLock);
            stopping = true;
        }
        dataReady.notify_one();
        clients.join();
        ReleaseBuffers();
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
    return ztr::sound::DeviceFlag(m_started, device);
}

void CSoundInputServer::ZtrDataCallback(int /*device*/, IDTSoundBuffer* /*buffer*/) {}

void CSoundInputServer::ZtrDeviceLost(int /*device*/, const std::string& /*text*/) {}

int CSoundInputServer::Open(int device, const WaveFormatRecord& format, DWORD samplesPerBuffer) {
    InputDevice* d = DeviceAt(device);
    return ztr::sound::OpenServed(this, d, device, ztr::audio::Direction::Capture, format,
                                  samplesPerBuffer,
                                  [d](std::uint8_t* data, std::size_t) { d->Captured(data); });
}

int CSoundInputServer::Start(int device) {
    return ztr::sound::StartServed(this, DeviceAt(device), device, m_started);
}

// The client's flag drops first: no buffer reaches it while the device stops.
int CSoundInputServer::Stop(int device) {
    return ztr::sound::UnderOpenLock<CSoundInputServer>(DeviceAt(device), [&](InputDevice& d) {
        m_started[device] = false;
        if (d.started && d.client == this) {
            d.StopRunning();
        }
        return kOk;
    });
}

int CSoundInputServer::Close(int device) {
    return ztr::sound::CloseServed(this, DeviceAt(device));
}
