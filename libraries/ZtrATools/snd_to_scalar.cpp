// SndToScalar: the last sample of channel 0 at a multiple of `step` in each buffer, as a real
// scalar. Superseded by the sound library's SamplesExtractor, which keeps its interval across
// buffers.
#include "atools_block.h"
#include "atools_clsids.h"

namespace {

constexpr DWORD kSndToScalarIcon = 22002;

enum { kStep = 0 };

class CSndToScalar : public CAToolsBlock<CSndToScalar> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CSndToScalar>;
        return ZtrDeclare<CSndToScalar>(
            AToolsMeta({.clsid = &CLSID_AToolsSndToScalar,
                        .name = "SndToScalar",
                        .company = "QARN",
                        .version = "1.0",
                        .libraries = "Unsupported.Sound.ATools",
                        .icons = ZtrIcons<kSndToScalarIcon>,
                        .description = "takes a sound buffer in input and outputs a sample every "
                                       "n as a scalar number.\nIt has been superseeded by the "
                                       "Sound.Operations.SamplesExtractor block"}),
            ZtrInputs<1>{{SoundInput("InBuffer")}}, ZtrOutputs<1>{{ScalarOutput("sample")}},
            ZtrParams<CSndToScalar, 1>{{P(kStep, "step", ZTRP_INTEGER_PARAM, &CSndToScalar::m_step,
                                          kAToolsExportedDesignRun)
                                            .Unit("MU")}});
    }
    using CAToolsBlock::CAToolsBlock;

    STDMETHOD(Init)() override {
        if (!ReadInputFormat()) {
            return FailureCode();
        }
        ZTR_SCALAR_INIT_DATA output{1};
        SetOutputInitData(0, &output);
        return S_OK;
    }

    // Each selected sample would overwrite the one before: only the last reaches the output.
    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        CZtrOutputLock outputLock(this);
        auto* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            return ZtrGetErrorCode();
        }
        long long step = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            step = UsableStep(m_step);
        }
        const long long count = m_input.dwMaxNumSamples;
        float sample = 0.0f;
        if (count > 0 && SUCCEEDED(input->GetSample(
                             0, static_cast<DWORD>((count - 1) / step * step), &sample))) {
            output->SetDoubleValue(sample);
        }
        return S_OK;
    }

private:
    int m_step = 2000;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsSndToScalar, CSndToScalar);
