// A test effect: out = c + amount x (255 - 2c) for every colour byte c, so amount 1 inverts and
// amount 0 leaves the frame as it is. Its parameters: "Amount" (standard, default 1), "Label"
// (text, never set by the host) and "Mirror" (boolean, default 0, ignored). Built twice: in
// place, and, with FRAME_COPY, optimised for frame copy with two inputs whose first is processed.
#include <cstdint>
#include <cstring>
#include <new>

#include "freeframe_abi.h"

namespace {

struct Instance {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerPixel;
    float amount = 1.0f;
};

#ifdef FRAME_COPY
constexpr std::uint32_t kInputs = 2;
constexpr char kName[16] = "Negative copy";
#else
constexpr std::uint32_t kInputs = 1;
constexpr char kName[16] = "Negative";
#endif

const ff::PluginInfo kInfo = {1, 25, {'T', 'N', 'E', 'G'}, {}, ff::kEffect};
const ff::ExtendedInfo kExtended = {2, 7, "Inverts by an amount.", "A test effect.", 0, nullptr};
// The parameter names are 16 bytes without a terminating zero.
const char kParamNames[3][16] = {
    {'A', 'm', 'o', 'u', 'n', 't'},
    {'L', 'a', 'b', 'e', 'l'},
    {'M', 'i', 'r', 'r', 'o', 'r', 'M', 'i', 'r', 'r', 'o', 'r', 'M', 'i', 'r', 'r'}};
const std::uint32_t kParamTypes[3] = {ff::kParamStandard, ff::kParamText, ff::kParamBoolean};
const float kDefaults[3] = {1.0f, 0.0f, 0.0f};

ff::MainResult Float(float value) {
    ff::MainResult result{};
    result.fvalue = value;
    return result;
}

ff::MainResult Caps(std::uintptr_t capability) {
    switch (capability) {
        case ff::kCapRGB24:
        case ff::kCapRGB32:
            return ff::Status(ff::kTrue);
        case ff::kCapRGB16:
            return ff::Status(ff::kFalse);
#ifdef FRAME_COPY
        case ff::kCapFrameCopy:
            return ff::Status(ff::kTrue);
        case ff::kCapOptimisation:
            return ff::Status(2);
#else
        case ff::kCapFrameCopy:
            return ff::Status(ff::kFalse);
        case ff::kCapOptimisation:
            return ff::Status(1);
#endif
        case ff::kCapMinInputFrames:
        case ff::kCapMaxInputFrames:
            return ff::Status(kInputs);
        default:
            return ff::Status(ff::kFail);
    }
}

void Apply(const Instance& instance, const unsigned char* in, unsigned char* out) {
    const std::size_t pixels = static_cast<std::size_t>(instance.width) * instance.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        for (std::uint32_t c = 0; c < instance.bytesPerPixel; ++c) {
            const std::size_t at = p * instance.bytesPerPixel + c;
            const float v = in[at];
            out[at] =
                c == 3 ? in[at]
                       : static_cast<unsigned char>(v + instance.amount * (255.0f - 2 * v) + 0.5f);
        }
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ff::MainResult plugMain(std::uint32_t code,
                                                                          void* param,
                                                                          ff::InstanceId id) {
    ff::MainResult result{};
    const auto index = reinterpret_cast<std::uintptr_t>(param);
    auto* instance = reinterpret_cast<Instance*>(id);
    switch (code) {
        case ff::kGetInfo: {
            static ff::PluginInfo info = [] {
                ff::PluginInfo i = kInfo;
                std::memcpy(i.pluginName, kName, sizeof i.pluginName);
                return i;
            }();
            result.pointer = &info;
            return result;
        }
        case ff::kInitialise:
        case ff::kDeInitialise:
            return ff::Status(ff::kSuccess);
        case ff::kGetNumParameters:
            return ff::Status(3);
        case ff::kGetParameterName:
            if (index >= 3) {
                return ff::Status(ff::kFail);
            }
            result.pointer = const_cast<char*>(kParamNames[index]);
            return result;
        case ff::kGetParameterType:
            return index < 3 ? ff::Status(kParamTypes[index]) : ff::Status(ff::kFail);
        case ff::kGetParameterDefault:
            return index < 3 ? Float(kDefaults[index]) : ff::Status(ff::kFail);
        case ff::kSetParameter: {
            const auto* set = static_cast<const ff::SetParameter*>(param);
            // The text parameter is never the host's to set, and values outside 0..1 are refused.
            if (instance == nullptr || set == nullptr || set->index == 1 || set->index >= 3 ||
                set->value < 0.0f || set->value > 1.0f) {
                return ff::Status(ff::kFail);
            }
            if (set->index == 0) {
                instance->amount = set->value;
            }
            return ff::Status(ff::kSuccess);
        }
        case ff::kGetPluginCaps:
            return Caps(index);
        case ff::kGetExtendedInfo:
            result.pointer = const_cast<ff::ExtendedInfo*>(&kExtended);
            return result;
        case ff::kInstantiate: {
            const auto* video = static_cast<const ff::VideoInfo*>(param);
            if (video == nullptr ||
                (video->bitDepth != ff::kDepth24 && video->bitDepth != ff::kDepth32)) {
                return ff::Status(ff::kFail);
            }
            auto* made = new (std::nothrow) Instance{video->frameWidth, video->frameHeight,
                                                     video->bitDepth == ff::kDepth32 ? 4u : 3u};
            result.ivalue = made != nullptr ? reinterpret_cast<std::uintptr_t>(made) : ff::kFail;
            return result;
        }
        case ff::kDeInstantiate:
            delete instance;
            return ff::Status(ff::kSuccess);
        case ff::kProcessFrame:
            if (instance == nullptr || param == nullptr) {
                return ff::Status(ff::kFail);
            }
            Apply(*instance, static_cast<unsigned char*>(param),
                  static_cast<unsigned char*>(param));
            return ff::Status(ff::kSuccess);
        case ff::kProcessFrameCopy: {
            const auto* copy = static_cast<const ff::ProcessFrameCopy*>(param);
            if (instance == nullptr || copy == nullptr || copy->numInputFrames < 1) {
                return ff::Status(ff::kFail);
            }
            Apply(*instance, static_cast<const unsigned char*>(copy->inputFrames[0]),
                  static_cast<unsigned char*>(copy->outputFrame));
            return ff::Status(ff::kSuccess);
        }
        default:
            return ff::Status(ff::kFail);
    }
}
