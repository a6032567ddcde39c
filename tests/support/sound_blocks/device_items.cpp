#include "device_items.h"

#include "platform/audio/audio_device.h"

namespace soundtest {

int DeviceItem(const char* name, bool capture) {
    int index = 0;
    for (const auto& device : ztr::audio::EnumerateDevices()) {
        if (device.name == name) {
            return index;
        }
        index += (capture ? device.capture : device.playback) ? 1 : 0;
    }
    return -1;
}

}  // namespace soundtest
