// 1DFFT: for every sound buffer, the spectrum of the newest N samples of each channel (a window
// sliding by the buffer's length), optionally Blackman-windowed, as the full conjugate-symmetric
// spectrum of N bins. Planned and allocated at Init; Execute allocates nothing.
#include <algorithm>
#include <memory>
#include <vector>

#include "fft_size.h"
#include "sound_analysis_block.h"
#include "sound_analysis_clsids.h"
#include "spl/conversions.h"
#include "spl/fft.h"
#include "spl/vector.h"
#include "spl/windows.h"
#include "spl_array.h"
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
        m_size = FftSizeFor(choice, samples);
        m_samples = static_cast<int>(samples);
        m_format = {input.dwNumChannels, input.dwSamplingFrequency, samples,
                    static_cast<DWORD>(m_size), samples};
        if (m_size < m_samples) {
            PrintSevereError("%s", kFftSmallerThanBuffer);
            return E_FAIL;
        }
        if (!Allocate(input.dwNumChannels)) {
            return E_FAIL;
        }
        SetOutputInitData(0, &m_format);
        nspsbSet(1.0f, m_blackman.data(), m_size);
        nspsWinBlackmanStd(m_blackman.data(), m_size);
        m_plan = std::make_unique<NSPsRealFftPlan>(GetOrder(m_size));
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
        if (!pins.Held() || m_plan == nullptr) {
            return E_FAIL;
        }
        const int kept = m_size - m_samples;
        for (DWORD c = 0; c < m_format.dwNumChannels; ++c) {
            const float* in = Samples(pins.Input(), c);
            _SCplx* out = Bins(pins.Out(), c);
            if (in == nullptr || out == nullptr) {
                continue;
            }
            float* history = m_history[c].data();
            std::copy(history + m_samples, history + m_size, history);
            std::copy(in, in + m_samples, history + kept);
            if (window) {
                nspsbMpy3(history, m_blackman.data(), m_work.data(), m_size);
            } else {
                nspsbCopy(history, m_work.data(), m_size);
            }
            nspsRealFftNip(m_work.data(), m_halfSpectrum.data(), *m_plan, NSP_Forw);
            nspcbConjExtend2(m_halfSpectrum.data(), AsSpl(out), m_size / 2 + 1);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        m_history.clear();
        m_work.Free();
        m_halfSpectrum.Free();
        m_blackman.Free();
        m_plan.reset();
        return S_OK;
    }

private:
    // Each channel's history (silence to begin with), the work, half-spectrum and window arrays.
    bool Allocate(DWORD channels) {
        m_history.clear();
        m_history.resize(channels);
        bool allocated = m_size > 0;
        for (CSplArray<float>& history : m_history) {
            allocated = allocated && history.Allocate(m_size);
        }
        return allocated && m_work.Allocate(m_size) && m_halfSpectrum.Allocate(m_size / 2 + 1) &&
               m_blackman.Allocate(m_size);
    }

    // Parameters.
    int m_fftSizeChoice = 0;
    bool m_window = true;

    // One run's format and arrays.
    ZTR_1DFFTBUFFER_INIT_DATA m_format{};
    int m_size = 0;
    int m_samples = 0;
    std::vector<CSplArray<float>> m_history;
    CSplArray<float> m_work;
    CSplArray<SCplx> m_halfSpectrum;
    CSplArray<float> m_blackman;
    std::unique_ptr<NSPsRealFftPlan> m_plan;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundAnalysis1DFFT, C1DFFT);
