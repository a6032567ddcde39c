// HMM1: the expressive quality of a performance classified from six cue values into one of five
// states by a hidden Markov model built into the block; the state and its probability in
// percent.
#include <array>
#include <string>

#include "audio_cues_block.h"
#include "audio_cues_clsids.h"
#include "expressive_hmm.h"
#include "scalar_cues.h"
#include "zontara/sdk/component_table.h"

namespace {

// The state model shares its message with the emotion mapping.
constexpr const char* kNoInitData =
    "CEmotional_MDS::Init -- An error occurred while getting the init data.\n";

class CHMM1 : public CZtrDeclaredBlock<CHMM1> {
public:
    enum Param { kWt1, kWt2, kWt3, kWt4, kWt5, kWt6, kFileName };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CHMM1>;
        constexpr DWORD kInit = ZTRIF_REQUIRED_INITIALIZATION;
        return ZtrDeclare<CHMM1>(
            CueMeta({.clsid = &CLSID_HMM1,
                     .name = "HMM1",
                     .company = "QARN",
                     .version = "1.0",
                     .libraries = "Sound.ZtrAudioCues",
                     .icons = ZtrIcons<22001>,
                     .description = "Implements a HMM for understanding expressive qualities of "
                                    "a musical performance"}),
            ZtrInputs<kHmmCues>{{ScalarInput("cue0", kInit), ScalarInput("cue1", kInit),
                                 ScalarInput("cue2", kInit), ScalarInput("cue3", kInit),
                                 ScalarInput("cue4", kInit), ScalarInput("cue5", kInit)}},
            ZtrOutputs<2>{{ScalarOutput("outype"), ScalarOutput("outprob")}},
            ZtrParams<CHMM1, 7>{
                {P(kWt1, "wt1", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt1, kCueDesignRun).Unit("MU"),
                 P(kWt2, "wt2", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt2, kCueDesignRun).Unit("MU"),
                 P(kWt3, "wt3", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt3, kCueDesignRun).Unit("MU"),
                 P(kWt4, "wt4", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt4, kCueDesignRun).Unit("MU"),
                 P(kWt5, "wt5", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt5, kCueDesignRun).Unit("MU"),
                 P(kWt6, "wt6", ZTRP_DOUBLE_PARAM, &CHMM1::m_wt6, kCueDesignRun).Unit("MU"),
                 P(kFileName, "fname", ZTRP_STRING_PARAM, &CHMM1::m_fileName, kCueDesignRun)
                     .Unit("MU")}});
    }

    explicit CHMM1(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAudioCuesMaxInstances);
    }

    STDMETHOD(Init)() override {
        DeclareScalarOutput(this, 0, false);
        DeclareScalarOutput(this, 1, false);
        m_model.Init();
        return S_OK;
    }

    STDMETHOD(Check)() override {
        return ReadCueTypes(this, &m_isFloat, kNoInitData) ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CExpressiveHmm::Weights weights{};
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            weights = {m_wt1, m_wt2, m_wt3, m_wt4, m_wt5, m_wt6};
        }
        CExpressiveHmm::Cues cues{};
        for (int c = 0; c < kHmmCues; ++c) {
            cues[static_cast<std::size_t>(c)] = CueValue(static_cast<IDTScalar*>(LockInput(c)),
                                                         m_isFloat[static_cast<std::size_t>(c)]);
        }
        auto* type = static_cast<IDTScalar*>(LockOutput(0));
        auto* probability = static_cast<IDTScalar*>(LockOutput(1));
        const CHmmDecision decision = m_model.Decide(cues, weights);
        if (type != nullptr) {
            type->SetIntValue(decision.state);
        }
        if (probability != nullptr) {
            probability->SetIntValue(decision.percent);
        }
        for (int c = 1; c < kHmmCues; ++c) {
            UnlockInput(c);
        }
        UnlockInput(0);
        UnlockOutput(0);
        UnlockOutput(1);
        return S_OK;
    }

private:
    double m_wt1 = 1.0;
    double m_wt2 = 1.0;
    double m_wt3 = 1.0;
    double m_wt4 = 1.0;
    double m_wt5 = 0.0;
    double m_wt6 = 1.0;
    std::string m_fileName = "Insert your default value";
    std::array<bool, kHmmCues> m_isFloat{};
    CExpressiveHmm m_model;
};

}  // namespace

ZTR_DECLARED_COMPONENT(HMM1, CHMM1);
