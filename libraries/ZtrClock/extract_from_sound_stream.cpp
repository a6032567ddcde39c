// ExtractFromSoundStream: a tick per sound buffer, on a clock whose period is a buffer's length.
#include "clock_block.h"
#include "clock_clsids.h"
#include "zontara/datatypes/sound_pins.h"

namespace {

constexpr DWORD kExtractIcon = 22001;

class CExtractFromSoundStream : public CZtrDeclaredBlock<CExtractFromSoundStream> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CExtractFromSoundStream>(
            ClockMeta({.clsid = &CLSID_ClockExtractFromSoundStream,
                       .name = "ExtractFromSoundStream",
                       .icons = ZtrIcons<kExtractIcon>,
                       .description = "Extract the clock signal from a sound stream."}),
            ZtrInputs<1>{{SoundInput("Sound buffer", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ClockOutput("Periodic clock")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA input{};
        if (!ReadSoundFormat(this, 0, &input)) {
            PrintError("Cannot access input init data\n");
            return E_FAIL;
        }
        // A stream without a sampling frequency has no period to give.
        if (input.dwSamplingFrequency == 0) {
            PrintError(
                "CExtractFromSoundStream::Init -- The sampling frequency of the input is 0\n");
            return E_FAIL;
        }
        SetClockPeriod(this, static_cast<ULONGLONG>(input.dwMaxNumSamples) * 1000000u /
                                 input.dwSamplingFrequency);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        Tick(this);
        return S_OK;
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(ClockExtractFromSoundStream, CExtractFromSoundStream);
