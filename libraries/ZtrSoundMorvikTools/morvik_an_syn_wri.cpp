// MorvikAnSynWri: a mono sound stream analysed by the harmonic engine, resynthesised from its
// partials to the output, and its partials written to an analysis file.
#include "morvik_analysis.h"
#include "morvik_clsids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CMorvikAnSynWri : public CZtrDeclaredBlock<CMorvikAnSynWri, CMorvikAnalysis> {
public:
    enum Param { kFftSize = kFftSizeParam, kWindow = kWindowParam, kPartials, kFile };
    static constexpr int kMostPartials = 100;

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMorvikAnSynWri>;
        return ZtrDeclare<CMorvikAnSynWri>(
            MorvikMeta({.clsid = &CLSID_MorvikAnSynWri,
                        .name = "MorvikAnSynWri",
                        .company = "BVC",
                        .version = "1.1",
                        .libraries = "Sound.Analysis;Sound.MorvikTools",
                        .icons = ZtrIcons<28062>,
                        .description = "1-dim. FFT + IFFT (OLA) operator"},
                       ZtrExecution::Passive),
            ZtrInputs<1>{
                {SoundInput("Audio_In", ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{SoundOutput("Audio_Out")}},
            ZtrParams<CMorvikAnSynWri, 4>{
                {P(kFftSize, "FFT buffer size", ZTRP_COMBO_PARAM, &CMorvikAnSynWri::m_fftItem,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("bin")
                     .Options(ZtrLabels<"Least possible FFT", "256", "512", "1024", "2048", "4096",
                                        "8192", "16384">)
                     .OnlyOptions(),
                 P(kWindow, "Win. (Blackman)", ZTRP_BOOLEAN_PARAM, &CMorvikAnSynWri::m_window,
                   kMorvikDesignRun),
                 P(kPartials, "N. of Partials", ZTRP_INTEGER_PARAM, &CMorvikAnSynWri::m_partials,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .Max(kMostPartials)
                     .CountUpTo(kMostPartials),
                 MvkFileParam<CMorvikAnSynWri>(kFile, &CMorvikAnSynWri::m_file)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        if (m_partials < 1) {
            PrintSevereError("CMorvikAnSynWri::Init -- N. of Partials must be at least 1\n");
            return E_FAIL;
        }
        const HRESULT hr = SetUpAnalysis("CMorvikAnSynWri", m_fftItem, m_partials, m_file);
        if (FAILED(hr)) {
            return hr;
        }
        ZTR_SOUNDBUFFER_INIT_DATA out{m_format.dwNumChannels, m_format.dwMaxNumSamples,
                                      m_format.dwSamplingFrequency};
        SetOutputInitData(0, &out);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        if (m_engine == nullptr) {
            return E_FAIL;
        }
        CZtrInputLock in(this);
        CZtrOutputLock out(this);
        IDTSoundBuffer* input = in.Lock<IDTSoundBuffer>(0);
        IDTSoundBuffer* output = out.Lock<IDTSoundBuffer>(0);
        const float* samples = input != nullptr ? Samples(input, 0) : nullptr;
        float* synthesis = output != nullptr ? Samples(output, 0) : nullptr;
        if (samples == nullptr || synthesis == nullptr) {
            return E_FAIL;
        }
        float pitch = 0.0f;
        float harmonic = 0.0f;
        float residual = 0.0f;
        m_engine->AnalyzeFrame(samples, synthesis, &pitch, &harmonic, &residual);
        CheckOutputFile();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        EndAnalysis();
        return S_OK;
    }

private:
    int m_fftItem = 0;
    bool m_window = true;
    int m_partials = 50;
    std::string m_file = kMvk2DefaultName;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MorvikAnSynWri, CMorvikAnSynWri);
