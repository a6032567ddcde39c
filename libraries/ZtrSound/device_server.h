// What a device server does alike in both directions, capture and playback: a device of the
// server's table has at most one client, which opens and closes it, and the device runs from its
// client's first Start until that client stops or closes it. The server's slot (a DeviceSlot of
// the server's class) adds what its direction needs:
//   int PrepareOpen()       before the device opens; Client::kOk, else the result Open gives
//   void ReleaseOpen()      frees what PrepareOpen made, when the device did not open or closes
//   bool StartRunning(int)  starts the device (the argument is its place in the table) and sets
//                           `started`; false, with everything stopped again, when it did not start
//   void StopRunning()      stops the device, clears `started`, gives the queued buffers back
// The results are the server's own codes (Client::kOk, kNoSuchDevice, kHasClient, kOpenFailed,
// kStartFailed).
#pragma once

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "device_slot.h"
#include "platform/audio/audio_device.h"
#include "platform/types.h"
#include "wave_file.h"

namespace ztr::sound {

// operation(slot) under the slot's open lock; kNoSuchDevice for a device outside the table.
template <class Client, class Slot, class Operation>
int UnderOpenLock(Slot* slot, Operation&& operation) {
    if (slot == nullptr) {
        return Client::kNoSuchDevice;
    }
    std::lock_guard<std::mutex> lock(slot->openLock);
    return std::forward<Operation>(operation)(*slot);
}

// The device opened in `format` for `client`, one period of samplesPerBuffer frames per call of
// `period` on the device's thread.
template <class Client, class Slot>
int OpenServed(Client* client, Slot* slot, int index, ztr::audio::Direction direction,
               const WaveFormatRecord& format, DWORD samplesPerBuffer,
               ztr::audio::PeriodCallback period) {
    return UnderOpenLock<Client>(slot, [&](Slot& d) -> int {
        if (d.client != nullptr) {
            return Client::kHasClient;
        }
        d.format = format;
        d.initData = {format.nChannels, samplesPerBuffer, format.nSamplesPerSec};
        if (const int prepared = d.PrepareOpen(); prepared != Client::kOk) {
            return prepared;
        }
        d.device = ztr::audio::OpenDevice(
            d.name, ServedOpenParams(direction, &d, index, format, samplesPerBuffer),
            std::move(period), nullptr);
        if (d.device == nullptr) {
            d.ReleaseOpen();
            return Client::kOpenFailed;
        }
        d.client = client;
        return Client::kOk;
    });
}

// The client's flag for the device is set before the device starts, so that the first period
// already reaches the client; a second Start of a running device only sets the flag again.
template <class Client, class Slot>
int StartServed(Client* client, Slot* slot, int index, std::vector<std::atomic<bool>>& started) {
    return UnderOpenLock<Client>(slot, [&](Slot& d) -> int {
        if (d.client != client || d.device == nullptr) {
            return Client::kStartFailed;
        }
        started[index] = true;
        if (!d.started && !d.StartRunning(index)) {
            started[index] = false;
            return Client::kStartFailed;
        }
        return Client::kOk;
    });
}

// Closing a device the client does not hold does nothing.
template <class Client, class Slot>
int CloseServed(Client* client, Slot* slot) {
    return UnderOpenLock<Client>(slot, [&](Slot& d) -> int {
        if (d.client != client) {
            return Client::kOk;
        }
        if (d.started) {
            d.StopRunning();
        }
        d.device.reset();
        d.ReleaseOpen();
        d.client = nullptr;
        return Client::kOk;
    });
}

}  // namespace ztr::sound
