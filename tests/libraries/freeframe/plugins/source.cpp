// A test source: frame number n fills pixel (x, y) with the bytes (x, y, n) (and 255 for the
// alpha byte of RGB32), counting n from 1 per instance. RGB24 only, unless RGB32_TOO.
#include <cstdint>
#include <new>

#include "freeframe_abi.h"

namespace {

struct Instance {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerPixel;
    std::uint32_t frames = 0;
};

const ff::PluginInfo kInfo = {1, 0, {'T', 'S', 'R', 'C'}, "Ramp", ff::kSource};

}  // namespace

extern "C" __attribute__((visibility("default"))) ff::MainResult plugMain(std::uint32_t code,
                                                                          void* param,
                                                                          ff::InstanceId id) {
    ff::MainResult result{};
    auto* instance = reinterpret_cast<Instance*>(id);
    switch (code) {
        case ff::kGetInfo:
            result.pointer = const_cast<ff::PluginInfo*>(&kInfo);
            return result;
        case ff::kInitialise:
        case ff::kDeInitialise:
            return ff::Status(ff::kSuccess);
        case ff::kGetNumParameters:
            return ff::Status(0);
        case ff::kGetPluginCaps:
            switch (reinterpret_cast<std::uintptr_t>(param)) {
                case ff::kCapRGB24:
                    return ff::Status(ff::kTrue);
                case ff::kCapRGB32:
                    return ff::Status(ff::kFalse);
                case ff::kCapMinInputFrames:
                case ff::kCapMaxInputFrames:
                    return ff::Status(1);
                default:
                    return ff::Status(ff::kFail);
            }
        case ff::kInstantiate: {
            const auto* video = static_cast<const ff::VideoInfo*>(param);
            if (video == nullptr || video->bitDepth != ff::kDepth24) {
                return ff::Status(ff::kFail);
            }
            auto* made = new (std::nothrow) Instance{video->frameWidth, video->frameHeight, 3u};
            result.ivalue = made != nullptr ? reinterpret_cast<std::uintptr_t>(made) : ff::kFail;
            return result;
        }
        case ff::kDeInstantiate:
            delete instance;
            return ff::Status(ff::kSuccess);
        case ff::kProcessFrame: {
            if (instance == nullptr || param == nullptr) {
                return ff::Status(ff::kFail);
            }
            auto* frame = static_cast<unsigned char*>(param);
            ++instance->frames;
            for (std::uint32_t y = 0; y < instance->height; ++y) {
                for (std::uint32_t x = 0; x < instance->width; ++x) {
                    unsigned char* pixel = frame + (y * instance->width + x) * 3;
                    pixel[0] = static_cast<unsigned char>(x);
                    pixel[1] = static_cast<unsigned char>(y);
                    pixel[2] = static_cast<unsigned char>(instance->frames);
                }
            }
            return ff::Status(ff::kSuccess);
        }
        default:
            return ff::Status(ff::kFail);
    }
}
