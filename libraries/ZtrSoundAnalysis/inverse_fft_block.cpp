// 1DIFFT: each channel's spectrum back into samples, of which the first buffer's worth is
// published; after 1DFFT these are the oldest samples of its window (a delay of N - B samples),
// windowed as the spectrum was.
#include <algorithm>
#include <memory>

#include "fft_size.h"
#include "sound_analysis_block.h"
#include "sound_analysis_clsids.h"
#include "spl/fft.h"
#include "spl/vector.h"
#include "spl_array.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class C1DIFFT : public CZtrDeclaredBlock<C1DIFFT, SPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<C1DIFFT>(AnalysisMeta({.clsid = &CLSID_SoundAnalysis1DIFFT,
                                                 .name = "1DIFFT",
                                                 .company = "Brevalcorp",
                                                 .version = "1.1",
                                                 .libraries = "Sound.Analysis",
                                                 .icons = ZtrIcons<22017>,
                                                 .description = "1-dim. Inverse FFT operator "}),
                                   ZtrInputs<1>{{FftBufferInput("Input FFT buffer")}},
                                   ZtrOutputs<1>{{SoundOutput("Output Audio Buffer")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        ZTR_1DFFTBUFFER_INIT_DATA input{};
        if (!ReadFftFormat(this, 0, &input)) {
            return E_FAIL;
        }
        // The order of an exact power of two only: any other size has no transform, and the
        // plan refuses it through the layer's error report.
        const int order = GetOrder(static_cast<int>(input.dwFftSize));
        m_samples = static_cast<int>(input.dwAudioBufferSize);
        m_format = {input.dwNumChannels, input.dwAudioBufferSize, input.dwSamplingFrequency};
        if (static_cast<long long>(input.dwFftSize) < m_samples) {
            PrintSevereError("%s", kFftSmallerThanBuffer);
            return E_FAIL;
        }
        if (!m_work.Allocate(static_cast<int>(input.dwFftSize))) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        m_plan = std::make_unique<NSPsRealFftPlan>(order > 0 ? order : -1);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        const CZtrPinLocks<IDT1DFftBuffer, IDTSoundBuffer> pins(this);
        if (!pins.Held() || m_plan == nullptr) {
            return E_FAIL;
        }
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            _SCplx* spectrum = Bins(pins.Input(), c);
            float* out = Samples(pins.Out(), c);
            if (spectrum == nullptr || out == nullptr) {
                continue;
            }
            nspsbZero(m_work.data(), m_work.size());
            nspsCcsFftNip(AsSpl(spectrum), m_work.data(), *m_plan, NSP_Inv);
            std::copy(m_work.data(), m_work.data() + m_samples, out);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        m_work.Free();
        m_plan.reset();
        return S_OK;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
    int m_samples = 0;
    CSplArray<float> m_work;
    std::unique_ptr<NSPsRealFftPlan> m_plan;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysis1DIFFT, C1DIFFT);
