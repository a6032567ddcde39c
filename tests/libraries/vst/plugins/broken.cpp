// BrokenRecord: a plug-in whose effect record is damaged in the way the environment setting
// ZTR_TEST_BROKEN_RECORD names ("negative inputs", "negative outputs", "no dispatcher",
// "negative parameters", "parameters without calls", "huge programs"); with no setting, a sound
// record of two channels in and out. Built away from the folders the library scans.
#include <cstdlib>
#include <string>

#include "vst2_abi.h"

namespace {

intptr_t Dispatch(vst2::AEffect*, int32_t, int32_t, intptr_t, void*, float) {
    return 0;
}
void SetParameter(vst2::AEffect*, int32_t, float) {}
float GetParameter(vst2::AEffect*, int32_t) {
    return 0.0f;
}

vst2::AEffect g_record;

}  // namespace

// A shared library cannot define a C++ function named main: the symbol is given by name.
extern "C" __attribute__((visibility("default")))
vst2::AEffect* PluginMain(vst2::HostCallback) __asm__("main");

vst2::AEffect* PluginMain(vst2::HostCallback) {
    g_record = {};
    g_record.magic = vst2::kEffectMagic;
    g_record.dispatcher = &Dispatch;
    g_record.setParameter = &SetParameter;
    g_record.getParameter = &GetParameter;
    g_record.numInputs = 2;
    g_record.numOutputs = 2;
    g_record.numParams = 1;
    const char* setting = std::getenv("ZTR_TEST_BROKEN_RECORD");
    const std::string damage = setting != nullptr ? setting : "";
    if (damage == "negative inputs") {
        g_record.numInputs = -2;
    } else if (damage == "negative outputs") {
        g_record.numOutputs = -1;
    } else if (damage == "no dispatcher") {
        g_record.dispatcher = nullptr;
    } else if (damage == "negative parameters") {
        g_record.numParams = -5;
    } else if (damage == "parameters without calls") {
        g_record.getParameter = nullptr;
    } else if (damage == "huge programs") {
        g_record.numPrograms = 0x7FFFFFFF;
    }
    return &g_record;
}
