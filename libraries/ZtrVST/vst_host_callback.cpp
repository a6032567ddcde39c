// What the host answers the requests of an effect.
#include <cstring>

#include "vst_effect.h"

namespace ztr::vst {

namespace {

constexpr char kVendor[] = "Kelvora - Qarn - Universita' di Velmora";
constexpr char kProduct[] = "Zontara";
constexpr intptr_t kVendorVersion = 20301;
// The rate and block size an effect is told when it asks; the block sets the patch's own in Init.
constexpr float kAskedSampleRate = 44100.0f;
constexpr intptr_t kAskedBlockSize = 1024;

intptr_t CopyText(void* ptr, const char* text) {
    static_assert(sizeof kVendor <= vst2::kMaxVendorStringLength);
    if (ptr != nullptr) {
        std::memcpy(ptr, text, std::strlen(text) + 1);
    }
    return 1;
}

intptr_t Redispatch(vst2::AEffect* effect, int32_t opcode, intptr_t value, float opt) {
    if (Effect* host = Effect::Of(effect)) {
        host->Dispatch(opcode, 0, value, nullptr, opt);
    }
    return 0;
}

}  // namespace

intptr_t VSTHost(vst2::AEffect* effect, int32_t opcode, int32_t /*index*/, intptr_t /*value*/,
                 void* ptr, float /*opt*/) {
    switch (opcode) {
        case vst2::audioMasterVersion:
            return 2;
        case vst2::audioMasterPinConnected:
            return 1;
        case vst2::audioMasterNeedIdle:
            if (effect == nullptr) {
                return 0;
            }
            Effect::SetNeedsIdle(effect, true);
            return 1;
        case vst2::audioMasterGetSampleRate:
            return Redispatch(effect, vst2::effSetSampleRate, 0, kAskedSampleRate);
        case vst2::audioMasterGetBlockSize:
            return Redispatch(effect, vst2::effSetBlockSize, kAskedBlockSize, 0.0f);
        case vst2::audioMasterGetVendorString:
            return CopyText(ptr, kVendor);
        case vst2::audioMasterGetProductString:
            return CopyText(ptr, kProduct);
        case vst2::audioMasterGetVendorVersion:
            return kVendorVersion;
        case vst2::audioMasterGetLanguage:
            return 1;
        default:
            return 0;
    }
}

}  // namespace ztr::vst
