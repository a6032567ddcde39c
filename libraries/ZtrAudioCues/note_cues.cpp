// NCues: the note-by-note counterpart of AudioCues. One value of each of two scalar profiles per
// execution, a STEP apart; at every note onset the cues of the note that has just ended
// (inter-onset interval, articulation, onset and highest level, attack velocity) and a detection
// are put out, and optionally appended as a line to a cue file.
#include <cstdio>
#include <string>

#include "audio_cues_block.h"
#include "audio_cues_clsids.h"
#include "cue_file.h"
#include "note_cue_tracker.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/component_table.h"

namespace {

enum Output { kSndLevel, kSndMax, kArt, kIoi, kAttVel, kDetect, kNumOutputs };

class CNoteCues : public CZtrDeclaredBlock<CNoteCues> {
public:
    enum Param { kFileName, kStep };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CNoteCues>;
        constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;
        return ZtrDeclare<CNoteCues>(
            CueMeta({.clsid = &CLSID_NCues,
                     .name = "NCues",
                     .company = "QARN",
                     .version = "1.0",
                     .libraries = "Sound.ZtrAudioCues",
                     .icons = ZtrIcons<22004>,
                     .description = "Extracts cues note by note"}),
            ZtrInputs<2>{{ScalarInput("PROFILE1", kRequired), ScalarInput("PROFILE2", kRequired)}},
            ZtrOutputs<kNumOutputs>{{ScalarOutput("SNDLEVEL"), ScalarOutput("SNDMAX"),
                                     ScalarOutput("ART"), ScalarOutput("IOI"),
                                     ScalarOutput("ATTVEL"), ScalarOutput("DETECT")}},
            ZtrParams<CNoteCues, 2>{
                {P(kFileName, "FILENAME", ZTRP_STRING_PARAM, &CNoteCues::m_fileName, kCueDesignRun)
                     .Unit("MU"),
                 P(kStep, "STEP", ZTRP_INTEGER_PARAM, &CNoteCues::m_step, kCueDesignRun)
                     .Unit("ms")
                     .Min(1)}});
    }

    explicit CNoteCues(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAudioCuesMaxInstances);
    }

    STDMETHOD(Init)() override {
        m_writeFailure.Reset();
        for (int output = 0; output < kNumOutputs; ++output) {
            DeclareScalarOutput(this, output, output != kDetect);
        }
        return S_OK;
    }

    STDMETHOD(Check)() override {
        if (GetInputInitData(0) == nullptr || GetInputInitData(1) == nullptr) {
            PrintError("CNoteCues::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        m_tracker.Start();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string fileName;
        int step = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            fileName = m_fileName;
            step = m_step;
        }
        auto* in1 = static_cast<IDTScalar*>(LockInput(0));
        auto* in2 = static_cast<IDTScalar*>(LockInput(1));
        IDTScalar* out[kNumOutputs] = {};
        for (int i = 0; i < kNumOutputs; ++i) {
            out[i] = static_cast<IDTScalar*>(LockOutput(i));
        }
        const double p1 = in1 != nullptr && IsValid(in1) ? DoubleOf(in1) : 0.0;
        const double p2 = in2 != nullptr && IsValid(in2) ? DoubleOf(in2) : 0.0;
        const CNoteCueFrame frame = m_tracker.Frame(p1, p2, step);
        if (frame.onset) {
            const CNoteCueReport& r = frame.report;
            if (frame.publish) {
                SetDouble(out[kArt], r.art);
                SetDouble(out[kIoi], r.ioi);
                SetDouble(out[kSndLevel], r.sndLevel);
                SetDouble(out[kSndMax], r.sndMax);
                SetDouble(out[kAttVel], r.attVel);
                if (out[kDetect] != nullptr) {
                    out[kDetect]->SetIntValue(r.detect);
                }
            }
            if (fileName != kNoCueFile) {
                char line[512];
                std::snprintf(line, sizeof line, "%.5f  %.5f  %.5f  %.5f  %.5f\r\n", r.ioi, r.art,
                              r.sndLevel, r.sndMax, r.attVel);
                AppendCueLine(*this, m_writeFailure, "Sound.ZtrAudioCues.NCues", fileName, line);
            }
        }
        if (frame.outside && out[kDetect] != nullptr) {
            out[kDetect]->SetIntValue(0);
        }
        UnlockInput(0);
        UnlockInput(1);
        for (int i = 0; i < kNumOutputs; ++i) {
            UnlockOutput(i);
        }
        return S_OK;
    }

private:
    static void SetDouble(IDTScalar* scalar, double value) {
        if (scalar != nullptr) {
            scalar->SetDoubleValue(value);
        }
    }

    std::string m_fileName = kNoCueFile;
    int m_step = 10;
    CNoteCueTracker m_tracker;
    CZtrWriteFailure m_writeFailure;
};

}  // namespace

ZTR_DECLARED_COMPONENT(NCues, CNoteCues);
