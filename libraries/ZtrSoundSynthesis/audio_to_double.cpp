// Audio2Double: one number per sound buffer, the first sample of its first channel.
#include "synthesis_block.h"
#include "synthesis_clsids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CAudio2Double : public CZtrDeclaredBlock<CAudio2Double> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAudio2Double>(
            SynthesisMeta(
                {.clsid = &CLSID_SynthesisAudio2Double,
                 .name = "Audio2Double",
                 .icons = ZtrIcons<22002>,
                 .description = "Converts Audio Sound buffers to double (with downsampling) ",
                 .execution = ZtrExecution::Passive}),
            ZtrInputs<1>{{SoundInput("Audio In", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ScalarOutput("Scalar Out")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        DeclareScalarOutput(this, 0, true);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock inputs(this);
        CZtrOutputLock outputs(this);
        auto* input = inputs.Lock<IDTSoundBuffer>(0);
        auto* output = outputs.Lock<IDTScalar>(0);
        if (input == nullptr || output == nullptr) {
            return E_FAIL;
        }
        float sample = 0.0f;
        input->GetSample(0, 0, &sample);
        output->SetDoubleValue(sample);
        output->SetValidFlag(TRUE);
        return S_OK;
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(SynthesisAudio2Double, CAudio2Double);
