// StereoGain: two channels in, two out, each multiplied by twice its "Gain" parameter (0.5 is
// unity); takes mono on its stereo input.
#include "test_plugin.h"

namespace {

class StereoGain : public testplugin::Plugin {
public:
    explicit StereoGain(vst2::HostCallback host)
        : Plugin(host, 2, 2, 1, 0, vst2::effFlagsCanReplacing | vst2::effFlagsCanMono) {}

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
};

}  // namespace

testplugin::Plugin* MakePlugin(vst2::HostCallback host) {
    return new StereoGain(host);
}
