// MORVIKFILEWRITE and MorVikCues1: a mono sound stream analysed by the harmonic engine with 80
// partials, its pitch and its harmonic and residual energies put out as numbers;
// MORVIKFILEWRITE also writes the partials to an analysis file.
#include <vector>

#include "morvik_analysis.h"
#include "morvik_clsids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr int kCuePartials = 80;

template <class Block>
constexpr auto FftSizeParam(int Block::*member) {
    return ZtrParamDecl<Block>(CMorvikAnalysis::kFftSizeParam, "FFT buffer size", ZTRP_COMBO_PARAM,
                               member, ZTRP_DESIGNTIME_FLAG)
        .Unit("bin")
        .Options(
            ZtrLabels<"Least possible FFT", "256", "512", "1024", "2048", "4096", "8192", "16384">)
        .OnlyOptions();
}

template <class Block>
constexpr auto WindowParam(bool Block::*member) {
    return ZtrParamDecl<Block>(CMorvikAnalysis::kWindowParam, "Win. (Blackman)", ZTRP_BOOLEAN_PARAM,
                               member, kMorvikDesignRun);
}

constexpr ZtrInputDecl kAudioIn =
    SoundInput("Audio_In", ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
constexpr ZtrOutputs<3> kCueOutputs{
    {ScalarOutput("Pitch"), ScalarOutput("Energy_H"), ScalarOutput("Energy_N")}};

// The cue blocks' work; Block says whether it writes a file (a member m_file).
template <class Block>
class CMorvikCueBlock : public CZtrDeclaredBlock<Block, CMorvikAnalysis> {
    using Base = CZtrDeclaredBlock<Block, CMorvikAnalysis>;

public:
    using Base::Base;

    STDMETHOD(Init)() override {
        CSPLErrorGuard guard(this);
        const HRESULT hr = this->SetUpAnalysis(Block::kClassName, m_fftItem, kCuePartials,
                                               static_cast<Block*>(this)->FileName());
        if (FAILED(hr)) {
            return hr;
        }
        // The engine's resynthesis of each buffer, which the cue blocks do not put out.
        m_scratch.assign(this->m_format.dwMaxNumSamples, 0.0f);
        for (int output = 0; output < 3; ++output) {
            DeclareScalarOutput(this, output, true);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        if (this->m_engine == nullptr) {
            return E_FAIL;
        }
        float values[3] = {0.0f, 0.0f, 0.0f};
        {
            CZtrInputLock in(this);
            IDTSoundBuffer* input = in.template Lock<IDTSoundBuffer>(0);
            const float* samples = input != nullptr ? Samples(input, 0) : nullptr;
            if (samples == nullptr) {
                return E_FAIL;
            }
            this->m_engine->AnalyzeFrame(samples, m_scratch.data(), &values[0], &values[1],
                                         &values[2]);
            this->CheckOutputFile();
        }
        for (int output = 0; output < 3; ++output) {
            CZtrOutputLock out(this);
            if (IDTScalar* scalar = out.template Lock<IDTScalar>(output)) {
                scalar->SetDoubleValue(values[output]);
                scalar->SetValidFlag(TRUE);
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CSPLErrorGuard guard(this);
        this->EndAnalysis();
        m_scratch.clear();
        return S_OK;
    }

protected:
    int m_fftItem = 0;
    bool m_window = true;

private:
    std::vector<float> m_scratch;
};

class CMorvikFileWrite : public CMorvikCueBlock<CMorvikFileWrite> {
public:
    static constexpr const char* kClassName = "CMorvikFileWrite";
    enum Param { kFile = 2 };

    static constexpr auto Declare() {
        return ZtrDeclare<CMorvikFileWrite>(
            MorvikMeta({.clsid = &CLSID_MorvikFileWrite,
                        .name = "MORVIKFILEWRITE",
                        .company = "BVC",
                        .version = "1.0",
                        .libraries = "Sound.Analysis;Sound.MorvikTools",
                        .icons = ZtrIcons<28060>,
                        .description = "Morvik based cue extraction"},
                       ZtrExecution::Passive),
            ZtrInputs<1>{{kAudioIn}}, kCueOutputs,
            ZtrParams<CMorvikFileWrite, 3>{
                {FftSizeParam<CMorvikFileWrite>(&CMorvikFileWrite::m_fftItem),
                 WindowParam<CMorvikFileWrite>(&CMorvikFileWrite::m_window),
                 MvkFileParam<CMorvikFileWrite>(kFile, &CMorvikFileWrite::m_file)}});
    }

    using CMorvikCueBlock::CMorvikCueBlock;
    const std::string& FileName() const { return m_file; }

private:
    std::string m_file = kMvk2DefaultName;
};

class CMorVikCues1 : public CMorvikCueBlock<CMorVikCues1> {
public:
    static constexpr const char* kClassName = "CMorVikCues1";

    static constexpr auto Declare() {
        return ZtrDeclare<CMorVikCues1>(
            MorvikMeta({.clsid = &CLSID_MorVikCues1,
                        .name = "MorVikCues1",
                        .company = "BVC",
                        .version = "1.0",
                        .libraries = "Sound.Analysis",
                        .icons = ZtrIcons<28062>,
                        .description = "Morvik based cue extraction"},
                       ZtrExecution::Passive),
            ZtrInputs<1>{{kAudioIn}}, kCueOutputs,
            ZtrParams<CMorVikCues1, 2>{{FftSizeParam<CMorVikCues1>(&CMorVikCues1::m_fftItem),
                                        WindowParam<CMorVikCues1>(&CMorVikCues1::m_window)}});
    }

    using CMorvikCueBlock::CMorvikCueBlock;
    // No analysis file.
    std::string FileName() const { return {}; }
};

}  // namespace

ZTR_DECLARED_COMPONENT(MorvikFileWrite, CMorvikFileWrite);
ZTR_DECLARED_COMPONENT(MorVikCues1, CMorVikCues1);
