// AudioCues: six expressive cues of the events of two profiles given as sound buffers (tempo,
// articulation mean and variance, level mean and variance, attack-velocity mean), put out as
// numbers and optionally appended as one line to a cue file. Each execution analyses the buffers
// anew.
#include <cstdio>
#include <string>
#include <vector>

#include "audio_cue_analysis.h"
#include "audio_cues_block.h"
#include "audio_cues_clsids.h"
#include "cue_file.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr int kNumOutputs = 6;

class CAudioCues : public CZtrDeclaredBlock<CAudioCues> {
public:
    enum Param { kFileName };

    static constexpr auto Declare() {
        constexpr DWORD kInit = ZTRIF_REQUIRED_INITIALIZATION;
        return ZtrDeclare<CAudioCues>(
            CueMeta({.clsid = &CLSID_AudioCues,
                     .name = "AudioCues",
                     .company = "QARN-YLM",
                     .version = "1.0",
                     .libraries = "Sound.ZtrAudioCues",
                     .icons = ZtrIcons<22003>,
                     .description = "audio cues extraction"}),
            ZtrInputs<2>{{SoundInput("InBuff1", kInit), SoundInput("InBuff2", kInit)}},
            ZtrOutputs<kNumOutputs>{{ScalarOutput("tempo"), ScalarOutput("artsd"),
                                     ScalarOutput("artm"), ScalarOutput("sndsd"),
                                     ScalarOutput("sndm"), ScalarOutput("attvelm")}},
            ZtrParams<CAudioCues, 1>{
                {ZtrParamDecl<CAudioCues>(kFileName, "filename", ZTRP_STRING_PARAM,
                                          &CAudioCues::m_fileName, ZTRP_DESIGNTIME_FLAG)
                     .Unit("MU")}});
    }

    explicit CAudioCues(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAudioCuesMaxInstances);
    }

    STDMETHOD(Init)() override {
        if (!ReadSoundFormat(this, 0, &m_format[0]) || !ReadSoundFormat(this, 1, &m_format[1])) {
            PrintError("CAudioCues::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        m_writeFailure.Reset();
        for (int output = 0; output < kNumOutputs; ++output) {
            DeclareScalarOutput(this, output, true);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string fileName;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            fileName = m_fileName;
        }
        IDTSoundBuffer* in1 = static_cast<IDTSoundBuffer*>(LockInput(0));
        IDTSoundBuffer* in2 = static_cast<IDTSoundBuffer*>(LockInput(1));
        IDTScalar* out[kNumOutputs] = {};
        for (int i = 0; i < kNumOutputs; ++i) {
            out[i] = static_cast<IDTScalar*>(LockOutput(i));
        }
        const HRESULT hr = Analyse(in1, in2, out, fileName);
        UnlockInput(0);
        UnlockInput(1);
        for (int i = 0; i < kNumOutputs; ++i) {
            UnlockOutput(i);
        }
        return hr;
    }

private:
    HRESULT Analyse(IDTSoundBuffer* in1, IDTSoundBuffer* in2, IDTScalar* const* out,
                    const std::string& fileName) {
        if (in1 == nullptr || in2 == nullptr) {
            return E_FAIL;
        }
        DWORD channels[2] = {0, 0};
        DWORD samples[2] = {0, 0};
        in1->GetNumChannels(&channels[0]);
        in2->GetNumChannels(&channels[1]);
        in1->GetMaxNumSamples(&samples[0]);
        in2->GetMaxNumSamples(&samples[1]);
        if (channels[0] != channels[1] || samples[0] != samples[1]) {
            PrintError("Files have different charachteristics!\n");
            return E_FAIL;
        }
        const float* p1 = Samples(in1, 0);
        const float* p2 = Samples(in2, 0);
        if (p1 == nullptr || p2 == nullptr) {
            return E_FAIL;
        }
        DWORD fs = 0;
        in1->GetSamplingFrequency(&fs);
        m_analysis.Analyze(p1, p2, samples[0], fs);
        if (m_analysis.Overflowed()) {
            PrintWarning(
                "CAudioCues::Execute -- More than %d events: the later ones are not "
                "counted\n",
                CAudioCueAnalysis::kMaxEvents);
        }
        const CAudioCueValues& cues = m_analysis.Cues();
        if (fileName != kNoCueFile) {
            WriteCueFile(fileName, cues);
        }
        const double values[kNumOutputs] = {
            cues.tempo,     cues.articulationVariance, cues.articulationMean, cues.levelVariance,
            cues.levelMean, cues.attackVelocityMean};
        for (int i = 0; i < kNumOutputs; ++i) {
            if (out[i] != nullptr) {
                out[i]->SetDoubleValue(values[i]);
            }
        }
        return S_OK;
    }

    void WriteCueFile(const std::string& fileName, const CAudioCueValues& cues) {
        char line[512];
        std::snprintf(line, sizeof line, "%.5f  %.5f  %.5f %.5f %.8f  %.5f \r\n", cues.tempo,
                      static_cast<double>(cues.articulationMean),
                      static_cast<double>(cues.articulationVariance),
                      static_cast<double>(cues.levelMean), static_cast<double>(cues.levelVariance),
                      static_cast<double>(cues.attackVelocityMean));
        AppendCueLine(*this, m_writeFailure, "Sound.ZtrAudioCues.AudioCues", fileName, line);
    }

    std::string m_fileName = kNoCueFile;
    CZtrWriteFailure m_writeFailure;
    ZTR_SOUNDBUFFER_INIT_DATA m_format[2]{};
    CAudioCueAnalysis m_analysis;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AudioCues, CAudioCues);
