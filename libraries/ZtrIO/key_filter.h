// What a KeyBoard block does with one key event: whether it reports it (and as which message) and
// whether the key is swallowed, from the capture mode, the "Bypass" flag and the custom key list.
#pragma once

#include <cstdint>
#include <vector>

namespace ztr::io {

inline constexpr int kWmKeyDown = 256;
inline constexpr int kWmKeyUp = 257;
inline constexpr int kWmSysKeyDown = 260;
inline constexpr int kWmSysKeyUp = 261;

// "Cattura": 0 "Tutti", 1 "KeyUp", 2 "KeyDown", 3 "Nessuno", 4 "Custom".
enum CaptureMode {
    kCaptureAll = 0,
    kCaptureKeyUp = 1,
    kCaptureKeyDown = 2,
    kCaptureNone = 3,
    kCaptureCustom = 4
};

// One key of the custom list; 8 bytes as stored in the patch.
struct CustomKey {
    std::int32_t vk = 0;
    std::uint8_t onRelease = 0;
    std::uint8_t onPress = 0;
    std::uint8_t bypass = 0;
    std::uint8_t reserved = 0;
};
inline constexpr std::size_t kCustomKeyBytes = 8;

struct KeySettings {
    int mode = kCaptureAll;
    bool bypass = false;
    std::vector<CustomKey> custom;
};

struct KeyVerdict {
    bool report = false;
    int message = 0;
    bool swallow = false;
};

// The event `message` (256, 257, 260, 261) of the key `vk`.
KeyVerdict Judge(const KeySettings& settings, int vk, int message);
// Whether the settings swallow the key `vk` at all (so its key must be taken from the others).
bool Swallows(const KeySettings& settings, int vk);

// The custom list as it is stored, and back from `size` bytes (size / 8 records).
std::vector<std::uint8_t> StoreCustomKeys(const std::vector<CustomKey>& keys);
std::vector<CustomKey> LoadCustomKeys(const std::uint8_t* data, std::size_t size);

}  // namespace ztr::io
