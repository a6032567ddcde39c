// Emotional_MDS: six expressive cues mapped onto a point of a plane by a fixed linear projection,
// followed by an output point in limited steps, like a pen recorder.
#include <array>

#include "audio_cues_block.h"
#include "audio_cues_clsids.h"
#include "emotion_projection.h"
#include "scalar_cues.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr int kCues = 6;
constexpr const char* kNoInitData =
    "CEmotional_MDS::Init -- An error occurred while getting the init data.\n";

class CEmotional_MDS : public CZtrDeclaredBlock<CEmotional_MDS> {
public:
    enum Param { kStyle, kStep };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CEmotional_MDS>;
        constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;
        constexpr DWORD kLive = ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CEmotional_MDS>(
            CueMeta({.clsid = &CLSID_Emotional_MDS,
                     .name = "Emotional_MDS",
                     .company = "QARN_(T.Vessar)",
                     .version = "1.0",
                     .libraries = "Sound.ZtrAudioCues",
                     .icons = ZtrIcons<22002>,
                     .description = "MDS module (after the emotion space of T. Vessar)"}),
            ZtrInputs<kCues>{{ScalarInput("in1", kRequired), ScalarInput("in2", kRequired),
                              ScalarInput("in3", kRequired), ScalarInput("in4", kRequired),
                              ScalarInput("in5", kRequired), ScalarInput("in6", kRequired)}},
            ZtrOutputs<2>{{ScalarOutput("x"), ScalarOutput("y")}},
            ZtrParams<CEmotional_MDS, 2>{
                {P(kStyle, "style", ZTRP_COMBO_PARAM, &CEmotional_MDS::m_style, kLive)
                     .Unit("MU")
                     .Options(ZtrLabels<"Recorder wo.offset", "Recorder">)
                     .OnlyOptions(),
                 P(kStep, "step", ZTRP_INTEGER_PARAM, &CEmotional_MDS::m_step, kLive).Unit("Px")}});
    }

    explicit CEmotional_MDS(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetMaxNumInstances(kAudioCuesMaxInstances);
    }

    STDMETHOD(Init)() override {
        int style = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            style = m_style;
        }
        m_recorder.Reset(static_cast<CEmotionStyle>(style));
        DeclareScalarOutput(this, 0, false);
        DeclareScalarOutput(this, 1, false);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        return ReadCueTypes(this, &m_isFloat, kNoInitData) ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        int style = 0;
        int step = 0;
        {
            ztr::sdk::CParamLockGuard lock(ParamLock());
            style = m_style;
            step = m_step;
        }
        std::array<double, kCues> cues{};
        for (int i = 0; i < kCues; ++i) {
            cues[static_cast<std::size_t>(i)] = CueValue(static_cast<IDTScalar*>(LockInput(i)),
                                                         m_isFloat[static_cast<std::size_t>(i)]);
        }
        auto* x = static_cast<IDTScalar*>(LockOutput(0));
        auto* y = static_cast<IDTScalar*>(LockOutput(1));
        const CEmotionPoint point =
            m_recorder.Follow(cues, static_cast<CEmotionStyle>(style), step);
        if (x != nullptr) {
            x->SetIntValue(point.x);
        }
        if (y != nullptr) {
            y->SetIntValue(point.y);
        }
        for (int i = 0; i < kCues; ++i) {
            UnlockInput(i);
        }
        UnlockOutput(0);
        UnlockOutput(1);
        return S_OK;
    }

private:
    int m_style = 1;
    int m_step = 50;
    std::array<bool, kCues> m_isFloat{};
    CEmotionRecorder m_recorder;
};

}  // namespace

ZTR_DECLARED_COMPONENT(Emotional_MDS, CEmotional_MDS);
