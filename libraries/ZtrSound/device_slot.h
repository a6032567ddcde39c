// What a device server keeps for each device of its direction, capture or playback: the opened
// device of the audio device layer, its one client, and the queue of sound buffers that passes
// between the device thread and the client with the pool they come back to.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "sound_buffers.h"
#include "wave_file.h"
#include "zontara/datatypes/sound.h"

namespace ztr::sound {

template <class Client>
struct DeviceSlot {
    std::string name;
    std::mutex openLock;  // open, close, start and stop
    std::unique_ptr<ztr::audio::Device> device;
    ZTR_SOUNDBUFFER_INIT_DATA initData{};
    WaveFormatRecord format{};
    Client* client = nullptr;
    bool started = false;
    std::mutex queueLock;
    std::deque<IDTSoundBuffer*> queue;
    SoundBufferPool pool;

    // Every queued buffer back to the pool, and the pool's buffers freed.
    void ReleaseBuffers() {
        std::lock_guard<std::mutex> lock(queueLock);
        for (IDTSoundBuffer* buffer : queue) {
            pool.Give(buffer);
        }
        queue.clear();
        pool.ReleaseAll();
    }
};

// The device's PCM format and one period per buffer, over a ring of two device buffers: the
// latency the wave devices always had.
inline ztr::audio::OpenParams DeviceOpenParams(ztr::audio::Direction direction,
                                               const WaveFormatRecord& format,
                                               DWORD samplesPerBuffer) {
    ztr::audio::OpenParams params;
    params.direction = direction;
    params.format = {format.nChannels, format.nSamplesPerSec, format.wBitsPerSample};
    params.periodFrames = samplesPerBuffer;
    params.ringPeriods = 2;
    return params;
}

// The open parameters of a server's device: the device's failure, on its own thread, goes to
// the client it had then (the device stops before a client is let go of).
template <class Slot>
ztr::audio::OpenParams ServedOpenParams(ztr::audio::Direction direction, Slot* slot, int index,
                                        const WaveFormatRecord& format, DWORD samplesPerBuffer) {
    ztr::audio::OpenParams params = DeviceOpenParams(direction, format, samplesPerBuffer);
    params.onFailure = [slot, index] {
        if (slot->client != nullptr && slot->device != nullptr) {
            slot->client->ZtrDeviceLost(
                index, ztr::audio::StoppedDeviceMessage(slot->name, slot->device->Error()));
        }
    };
    return params;
}

// Whether a per-device flag of a client is set; false outside the table.
inline bool DeviceFlag(const std::vector<std::atomic<bool>>& flags, int device) {
    return device >= 0 && device < static_cast<int>(flags.size()) && flags[device].load();
}

}  // namespace ztr::sound
