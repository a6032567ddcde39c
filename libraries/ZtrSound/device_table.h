// The process-wide table of one direction's devices that a device server keeps: one record per
// device the audio device layer lists, made at the first use and kept for the process's life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace ztr::sound {

// Record has a `name` member and a default constructor.
template <class Record, bool kCapture>
class DeviceTable {
public:
    static std::vector<std::unique_ptr<Record>>& All() {
        static std::vector<std::unique_ptr<Record>> devices = [] {
            std::vector<std::unique_ptr<Record>> list;
            for (const auto& info : ztr::audio::EnumerateDevices()) {
                if (kCapture ? info.capture : info.playback) {
                    list.push_back(std::make_unique<Record>());
                    list.back()->name = info.name;
                }
            }
            return list;
        }();
        return devices;
    }
    static int Count() { return static_cast<int>(All().size()); }
    // NULL outside the table.
    static Record* At(int device) {
        return device >= 0 && device < Count() ? All()[device].get() : nullptr;
    }
    static std::string NameOf(int device) {
        const Record* record = At(device);
        return record != nullptr ? record->name : std::string();
    }
};

}  // namespace ztr::sound
