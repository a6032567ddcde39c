// Invert: a FreeFrame effect that turns every colour byte c of an RGB24 or RGB32 frame into
// 255 - c, in place. The build puts it in the FreeFramePlugins folder beside the host library, so
// that a fresh installation has an effect to offer.
#include <cstdint>
#include <cstring>
#include <new>

#include "freeframe_abi.h"

namespace {

struct Instance {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerPixel;
};

const ff::PluginInfo kInfo = {1, 0, {'Z', 'I', 'N', 'V'}, "Invert", ff::kEffect};
const ff::ExtendedInfo kExtended = {1,
                                    0,
                                    "Inverts every colour of the frame.",
                                    "Invert, a FreeFrame effect of the Zontara build.",
                                    0,
                                    nullptr};

ff::MainResult Caps(std::uintptr_t capability) {
    switch (capability) {
        case ff::kCapRGB24:
        case ff::kCapRGB32:
            return ff::Status(ff::kTrue);
        case ff::kCapRGB16:
        case ff::kCapFrameCopy:
            return ff::Status(ff::kFalse);
        case ff::kCapMinInputFrames:
        case ff::kCapMaxInputFrames:
            return ff::Status(1);
        case ff::kCapOptimisation:
            return ff::Status(1);
        default:
            return ff::Status(ff::kFail);
    }
}

void Invert(const Instance& instance, unsigned char* frame) {
    const std::size_t pixels = static_cast<std::size_t>(instance.width) * instance.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        unsigned char* pixel = frame + p * instance.bytesPerPixel;
        // The alpha byte of RGB32 is left as it is.
        for (int c = 0; c < 3; ++c) {
            pixel[c] = static_cast<unsigned char>(255 - pixel[c]);
        }
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ff::MainResult plugMain(std::uint32_t code,
                                                                          void* param,
                                                                          ff::InstanceId id) {
    ff::MainResult result{};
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
            return Caps(reinterpret_cast<std::uintptr_t>(param));
        case ff::kGetExtendedInfo:
            result.pointer = const_cast<ff::ExtendedInfo*>(&kExtended);
            return result;
        case ff::kInstantiate: {
            const auto* video = static_cast<const ff::VideoInfo*>(param);
            if (video == nullptr ||
                (video->bitDepth != ff::kDepth24 && video->bitDepth != ff::kDepth32)) {
                return ff::Status(ff::kFail);
            }
            auto* instance = new (std::nothrow) Instance{video->frameWidth, video->frameHeight,
                                                         video->bitDepth == ff::kDepth32 ? 4u : 3u};
            if (instance == nullptr) {
                return ff::Status(ff::kFail);
            }
            result.ivalue = reinterpret_cast<std::uintptr_t>(instance);
            return result;
        }
        case ff::kDeInstantiate:
            delete reinterpret_cast<Instance*>(id);
            return ff::Status(ff::kSuccess);
        case ff::kProcessFrame:
            if (id == 0 || param == nullptr) {
                return ff::Status(ff::kFail);
            }
            Invert(*reinterpret_cast<const Instance*>(id), static_cast<unsigned char*>(param));
            return ff::Status(ff::kSuccess);
        default:
            return ff::Status(ff::kFail);
    }
}
