#include "key_filter.h"

#include "zontara/datatypes/le_codec.h"

namespace ztr::io {

namespace {

const CustomKey* Find(const std::vector<CustomKey>& keys, int vk) {
    for (const CustomKey& key : keys) {
        if (key.vk == vk) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

KeyVerdict Judge(const KeySettings& settings, int vk, int message) {
    KeyVerdict verdict;
    switch (settings.mode) {
        case kCaptureAll:
            verdict.report = true;
            break;
        case kCaptureKeyUp:
            verdict.report = message == kWmKeyUp;
            break;
        case kCaptureKeyDown:
            verdict.report = message == kWmKeyDown;
            break;
        case kCaptureCustom: {
            // "Bypass" is not consulted here: each key says for itself.
            const CustomKey* key = Find(settings.custom, vk);
            if (key != nullptr) {
                verdict.report = (message == kWmKeyUp && key->onRelease != 0) ||
                                 (message == kWmKeyDown && key->onPress != 0);
                verdict.swallow = key->bypass != 0;
            }
            verdict.message = message;
            return verdict;
        }
        default:
            break;
    }
    verdict.message = message;
    verdict.swallow = settings.bypass;
    return verdict;
}

bool Swallows(const KeySettings& settings, int vk) {
    if (settings.mode == kCaptureCustom) {
        const CustomKey* key = Find(settings.custom, vk);
        return key != nullptr && key->bypass != 0;
    }
    return settings.bypass;
}

std::vector<std::uint8_t> StoreCustomKeys(const std::vector<CustomKey>& keys) {
    std::vector<std::uint8_t> bytes(keys.size() * kCustomKeyBytes);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::uint8_t* p = bytes.data() + i * kCustomKeyBytes;
        ztr::le::StoreI32(p, keys[i].vk);
        p[4] = keys[i].onRelease;
        p[5] = keys[i].onPress;
        p[6] = keys[i].bypass;
        p[7] = 0;
    }
    return bytes;
}

std::vector<CustomKey> LoadCustomKeys(const std::uint8_t* data, std::size_t size) {
    std::vector<CustomKey> keys(data != nullptr ? size / kCustomKeyBytes : 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint8_t* p = data + i * kCustomKeyBytes;
        keys[i].vk = ztr::le::LoadI32(p);
        keys[i].onRelease = p[4];
        keys[i].onPress = p[5];
        keys[i].bypass = p[6];
        keys[i].reserved = p[7];
    }
    return keys;
}

}  // namespace ztr::io
