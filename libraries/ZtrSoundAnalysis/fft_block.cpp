// 1DFFT: for every sound buffer, the spectrum of the newest N samples of each channel (a window
// sliding by the buffer's length), optionally Blackman-windowed, as the full conjugate-symmetric
// spectrum of N bins (sliding_spectrum.h).
#include "fft_size.h"
#include "sliding_spectrum.h"
#include "sound_analysis_block.h"
#include "sound_analysis_clsids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class C1DFFT : public CZtrDeclaredBlock<C1DFFT, SPLBlock> {
public:
    enum Param { kFftSize, kWindow };

    static constexpr auto Declare() {
        return ZtrDeclare<C1DFFT>(
            AnalysisMeta({.clsid = &CLSID_SoundAnalysis1DFFT,
                          .name = "1DFFT",
                          .company = "BVC",
                          .version = "1.1",
                          .libraries = "Sound.Analysis",
                          .icons = ZtrIcons<22013>,
                          .description = "1-dim. FFT operator"}),
            ZtrInputs<1>{{SoundInput("Audio_In")}}, ZtrOutputs<1>{{FftBufferOutput("FFT Buffer")}},
            ZtrParams<C1DFFT, 2>{
                {ZtrParamDecl<C1DFFT>(kFftSize, "FFT buffer size", ZTRP_COMBO_PARAM,
                                      &C1DFFT::m_fftSizeChoice, ZTRP_DESIGNTIME_FLAG)
                     .Unit("bin")
                     .Options(ZtrLabels<"Least possible FFT", "256", "512", "1024", "2048", "4096",
                                        "8192", "16384">),
                 ZtrParamDecl<C1DFFT>(kWindow, "Win. (Blackman)", ZTRP_BOOLEAN_PARAM,
                                      &C1DFFT::m_window, kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        ZTR_SOUNDBUFFER_INIT_DATA input{};
        if (!ReadSoundFormat(this, 0, &input)) {
            return E_FAIL;
        }
        int choice = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            choice = m_fftSizeChoice;
        }
        const DWORD samples = input.dwMaxNumSamples;
        const int size = FftSizeFor(choice, samples);
        m_format = {input.dwNumChannels, input.dwSamplingFrequency, samples,
                    static_cast<DWORD>(size), samples};
        if (static_cast<long long>(size) < static_cast<long long>(samples)) {
            PrintSevereError("%s", kFftSmallerThanBuffer);
            return E_FAIL;
        }
        if (!m_spectrum.Prepare(size, static_cast<int>(samples),
                                static_cast<int>(input.dwNumChannels))) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        bool window = true;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            window = m_window;
        }
        const CZtrPinLocks<IDTSoundBuffer, IDT1DFftBuffer> pins(this);
        if (!pins.Held() || m_spectrum.size() == 0) {
            return E_FAIL;
        }
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            const float* in = Samples(pins.Input(), c);
            _SCplx* out = Bins(pins.Out(), c);
            if (in != nullptr && out != nullptr) {
                m_spectrum.Transform(static_cast<int>(c), in, window, AsSpl(out));
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        m_spectrum.Release();
        return S_OK;
    }

private:
    // Parameters.
    int m_fftSizeChoice = 0;
    bool m_window = true;

    // One run's format and analysis.
    ZTR_1DFFTBUFFER_INIT_DATA m_format{};
    ztr::sound_analysis::CSlidingSpectrum m_spectrum;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysis1DFFT, C1DFFT);
