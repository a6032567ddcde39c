// StereoGain: two channels in, two out, each multiplied by twice its "Gain" parameter (0.5 is
// unity); takes mono on its stereo input. Its editor is an empty 200 x 100 window: it keeps the
// window id the host gives it, and forgets it when closed.
#include "test_plugin.h"

namespace {

class StereoGain : public testplugin::Plugin {
public:
    explicit StereoGain(vst2::HostCallback host)
        : Plugin(host, 2, 2, 1, 0,
                 vst2::effFlagsCanReplacing | vst2::effFlagsCanMono | vst2::effFlagsHasEditor) {}

    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) override {
        switch (opcode) {
            case vst2::effEditGetRect:
                *static_cast<vst2::ERect**>(ptr) = &m_rect;
                return 1;
            case vst2::effEditOpen:
                m_window = ptr;
                return 1;
            case vst2::effEditClose:
                m_window = nullptr;
                return 0;
            default:
                return Plugin::Dispatch(opcode, index, value, ptr, opt);
        }
    }

    void Process(float** inputs, float** outputs, int32_t frames) override {
        const float gain = 2.0f * m_params[0];
        for (int c = 0; c < 2; ++c) {
            for (int32_t i = 0; i < frames; ++i) {
                outputs[c][i] = inputs[c][i] * gain;
            }
        }
    }

protected:
    std::string ParamName(int32_t) override { return "  Gain "; }
    std::string ParamLabel(int32_t) override { return " x2 "; }

private:
    vst2::ERect m_rect{0, 0, 100, 200};
    void* m_window = nullptr;
};

}  // namespace

testplugin::Plugin* MakePlugin(vst2::HostCallback host) {
    return new StereoGain(host);
}
