// Psycho1: a timed log of channel 0 for listening tests: one line every step(s) seconds of the
// buffer's samples, with the running time and the current slider value, appended to a text file.
#include "atools_block.h"
#include "atools_clsids.h"

namespace {

constexpr DWORD kPsycho1Icon = 22010;

enum { kSlider = 0, kOutputFile = 1, kStepSeconds = 2 };

class CPsycho1 : public CAToolsBlock<CPsycho1> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CPsycho1>;
        return ZtrDeclare<CPsycho1>(
            AToolsMeta({.clsid = &CLSID_AToolsPsycho1,
                        .name = "Psycho1",
                        .company = "QARN",
                        .version = "1.0",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<kPsycho1Icon>,
                        .description = "measures a particular quality taking track of the "
                                       "timings in the audio file"}),
            ZtrInputs<1>{{SoundInput("InBuffer")}}, ZtrOutputs<0>{},
            ZtrParams<CPsycho1, 3>{{P(kSlider, "slider", ZTRP_INTEGER_PARAM, &CPsycho1::m_slider,
                                      kAToolsExportedDesignRun)
                                        .Unit("MU"),
                                    P(kOutputFile, "OutputFile", ZTRP_STRING_PARAM,
                                      &CPsycho1::m_fileName, kAToolsDesignRun)
                                        .Unit("MU"),
                                    P(kStepSeconds, "step(s)", ZTRP_DOUBLE_PARAM,
                                      &CPsycho1::m_stepSeconds, kAToolsExportedDesignRun)
                                        .Unit("MU")}});
    }
    using CAToolsBlock::CAToolsBlock;

    STDMETHOD(Init)() override {
        m_elapsed = 0.0;
        m_writeFailure.Reset();
        return ReadInputFormat() ? S_OK : FailureCode();
    }

    // The test is on the sample index within each buffer: a buffer shorter than the step still
    // writes its sample 0.
    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        std::string fileName;
        double stepSeconds = 0.0;
        int slider = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            fileName = m_fileName;
            stepSeconds = m_stepSeconds;
            slider = m_slider;
        }
        const double stepSamples = m_input.dwSamplingFrequency * stepSeconds;
        const long long step =
            UsableStep(stepSamples < 1e18 ? static_cast<long long>(stepSamples) : 0);
        float* samples = nullptr;
        if (FAILED(input->GetBuffer(0, &samples)) || samples == nullptr) {
            return S_OK;
        }
        if (m_writeFailure.Failed()) {
            return S_OK;
        }
        CAppendedText text(fileName);
        if (!text.IsOpen()) {
            return S_OK;
        }
        for (long long i = 0; i < m_input.dwMaxNumSamples; i += step) {
            m_elapsed += stepSeconds;
            text.Printf("Sample Value: %.5f     Tempo: %.2f    Slider Value: %d \n",
                        static_cast<double>(samples[i]), m_elapsed, slider);
        }
        text.Append(*this, m_writeFailure, "Sound.ATools.Psycho1");
        return S_OK;
    }

private:
    int m_slider = 0;
    std::string m_fileName = "values.txt";
    double m_stepSeconds = 0.1;
    // Seconds of the lines written since Init.
    double m_elapsed = 0.0;
    CZtrWriteFailure m_writeFailure;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsPsycho1, CPsycho1);
