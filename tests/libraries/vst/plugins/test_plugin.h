// What the in-tree test plug-ins share: an effect record wrapped in a plug-in object, the
// host call-back kept, text answers, and the exported "main". Each plug-in defines MakePlugin.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vst2_abi.h"

namespace testplugin {

class Plugin {
public:
    Plugin(vst2::HostCallback host, int32_t inputs, int32_t outputs, int32_t params,
           int32_t programs, int32_t flags);
    virtual ~Plugin() = default;

    vst2::AEffect* Record() { return &m_record; }
    static Plugin* Of(vst2::AEffect* effect) { return static_cast<Plugin*>(effect->object); }

    // Opcodes the plug-in answers itself; the rest get 0. effClose deletes the plug-in.
    virtual intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    virtual void Process(float** inputs, float** outputs, int32_t frames) = 0;
    virtual void SetParameter(int32_t index, float value) { m_params.at(index) = value; }
    virtual float GetParameter(int32_t index) { return m_params.at(index); }

protected:
    static void CopyText(void* ptr, const std::string& text) {
        std::memcpy(ptr, text.c_str(), text.size() + 1);
    }
    virtual std::string ParamName(int32_t index) = 0;
    virtual std::string ParamLabel(int32_t /*index*/) { return ""; }
    virtual std::string ProgramName(int32_t /*index*/) { return ""; }

    vst2::HostCallback m_host;
    vst2::AEffect m_record{};
    std::vector<float> m_params;
    int32_t m_program = 0;
    float m_rate = 0.0f;
    intptr_t m_blockSize = 0;
};

}  // namespace testplugin

// Defined by each plug-in.
testplugin::Plugin* MakePlugin(vst2::HostCallback host);
