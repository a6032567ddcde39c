#include "test_plugin.h"

namespace testplugin {

namespace {

intptr_t DispatchThunk(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                       void* ptr, float opt) {
    Plugin* plugin = Plugin::Of(effect);
    const intptr_t answer = plugin->Dispatch(opcode, index, value, ptr, opt);
    if (opcode == vst2::effClose) {
        delete plugin;
    }
    return answer;
}

void ProcessThunk(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames) {
    Plugin::Of(effect)->Process(inputs, outputs, frames);
}

void SetParameterThunk(vst2::AEffect* effect, int32_t index, float value) {
    Plugin::Of(effect)->SetParameter(index, value);
}

float GetParameterThunk(vst2::AEffect* effect, int32_t index) {
    return Plugin::Of(effect)->GetParameter(index);
}

}  // namespace

Plugin::Plugin(vst2::HostCallback host, int32_t inputs, int32_t outputs, int32_t params,
               int32_t programs, int32_t flags)
    : m_host(host), m_params(static_cast<std::size_t>(params), 0.5f) {
    m_record.magic = vst2::kEffectMagic;
    m_record.dispatcher = &DispatchThunk;
    m_record.setParameter = &SetParameterThunk;
    m_record.getParameter = &GetParameterThunk;
    m_record.numPrograms = programs;
    m_record.numParams = params;
    m_record.numInputs = inputs;
    m_record.numOutputs = outputs;
    m_record.flags = flags;
    m_record.object = this;
    if ((flags & vst2::effFlagsCanReplacing) != 0) {
        m_record.processReplacing = &ProcessThunk;
    } else {
        m_record.process = &ProcessThunk;
    }
}

intptr_t Plugin::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    switch (opcode) {
        case vst2::effSetProgram:
            m_program = static_cast<int32_t>(value);
            return 0;
        case vst2::effGetProgram:
            return m_program;
        case vst2::effGetProgramName:
            CopyText(ptr, ProgramName(m_program));
            return 0;
        case vst2::effGetParamName:
            CopyText(ptr, ParamName(index));
            return 0;
        case vst2::effGetParamLabel:
            CopyText(ptr, ParamLabel(index));
            return 0;
        case vst2::effSetSampleRate:
            m_rate = opt;
            return 0;
        case vst2::effSetBlockSize:
            m_blockSize = value;
            return 0;
        case vst2::effGetVstVersion:
            return 2400;
        default:
            return 0;
    }
}

}  // namespace testplugin

// A shared library cannot define a C++ function named main: the symbol is given by name.
extern "C" __attribute__((visibility("default"))) vst2::AEffect* PluginMain(
    vst2::HostCallback host) __asm__("main");

vst2::AEffect* PluginMain(vst2::HostCallback host) {
    if (host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    return MakePlugin(host)->Record();
}
