// A test plug-in that fails: its initialise answers the failure status, it gives no information
// (null pointers) and it knows no capability, so the host must say so and never use it.
#include <cstdint>

#include "freeframe_abi.h"

extern "C" __attribute__((visibility("default"))) ff::MainResult plugMain(std::uint32_t code,
                                                                          void* /*param*/,
                                                                          ff::InstanceId /*id*/) {
    ff::MainResult result{};
    switch (code) {
        case ff::kGetInfo:
        case ff::kGetExtendedInfo:
            result.pointer = nullptr;
            return result;
        default:
            return ff::Status(ff::kFail);
    }
}
