// OddChannels: three inputs, three outputs, the older adding process, named pins, and three
// programs scaling the inputs: output k = input k x the program's factor + k x "Offset". Asks
// the host for idle time when switched on and wants two idle calls.
#include "test_plugin.h"

namespace {

constexpr float kFactors[] = {1.0f, 2.0f, 8.0f};

class OddChannels : public testplugin::Plugin {
public:
    explicit OddChannels(vst2::HostCallback host) : Plugin(host, 3, 3, 1, 3, 0) {
        m_params[0] = 0.0f;
    }

    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) override {
        switch (opcode) {
            case vst2::effMainsChanged:
                if (value == 1) {
                    m_idleCalls = 0;
                    m_host(Record(), vst2::audioMasterNeedIdle, 0, 0, nullptr, 0.0f);
                }
                return 0;
            case vst2::effIdle:
                return ++m_idleCalls < 2 ? 1 : 0;
            case vst2::effGetInputProperties:
            case vst2::effGetOutputProperties: {
                auto* properties = static_cast<vst2::VstPinProperties*>(ptr);
                const bool input = opcode == vst2::effGetInputProperties;
                CopyText(properties->label, (input ? "In " : "Out ") + std::to_string(index));
                return 1;
            }
            default:
                return Plugin::Dispatch(opcode, index, value, ptr, opt);
        }
    }

    void Process(float** inputs, float** outputs, int32_t frames) override {
        for (int c = 0; c < 3; ++c) {
            for (int32_t i = 0; i < frames; ++i) {
                outputs[c][i] += inputs[c][i] * kFactors[m_program] + c * m_params[0];
            }
        }
    }

protected:
    std::string ParamName(int32_t) override { return "Offset"; }
    std::string ProgramName(int32_t index) override {
        static const char* const kNames[] = {"Unity", "Double ", "Loud"};
        return kNames[index];
    }

private:
    int m_idleCalls = 0;
};

}  // namespace

testplugin::Plugin* MakePlugin(vst2::HostCallback host) {
    return new OddChannels(host);
}
