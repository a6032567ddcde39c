// A test effect that announces more than any block can hold: 2^31 - 1 parameters and as many
// input frames. Every parameter it is asked about answers, so a host that believed the counts
// would ask for ever.
#include <cstdint>

#include "freeframe_abi.h"

namespace {

constexpr std::uint32_t kCountless = 0x7FFFFFFF;
const ff::PluginInfo kInfo = {1, 25, {'T', 'C', 'N', 'T'}, {}, ff::kEffect};
const ff::ExtendedInfo kExtended = {1, 0, "Counts without end.", "A test effect.", 0, nullptr};
const char kParamName[16] = {'A', 'n', 'y'};

ff::MainResult Caps(std::uintptr_t capability) {
    switch (capability) {
        case ff::kCapRGB24:
            return ff::Status(ff::kTrue);
        case ff::kCapMinInputFrames:
        case ff::kCapMaxInputFrames:
            return ff::Status(kCountless);
        default:
            return ff::Status(ff::kFalse);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ff::MainResult plugMain(std::uint32_t code,
                                                                          void* param,
                                                                          ff::InstanceId /*id*/) {
    ff::MainResult result{};
    switch (code) {
        case ff::kGetInfo:
            result.pointer = const_cast<ff::PluginInfo*>(&kInfo);
            return result;
        case ff::kGetExtendedInfo:
            result.pointer = const_cast<ff::ExtendedInfo*>(&kExtended);
            return result;
        case ff::kGetPluginCaps:
            return Caps(reinterpret_cast<std::uintptr_t>(param));
        case ff::kGetNumParameters:
            return ff::Status(kCountless);
        case ff::kGetParameterName:
            result.pointer = const_cast<char*>(kParamName);
            return result;
        case ff::kGetParameterType:
            return ff::Status(ff::kParamStandard);
        case ff::kGetParameterDefault:
            result.fvalue = 0.5f;
            return result;
        default:
            return ff::Status(ff::kSuccess);
    }
}
