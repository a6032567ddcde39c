// Counter: counts the arrivals on its input once started. A limited counter halts at its End, an
// unlimited one goes on, a circular one starts again from its Beginning; "Start/Stop" and
// "Reset" drive it, and the label of the first names the action it takes next.
#pragma once

#include <vector>

#include "addons_block.h"
#include "zontara/sdk/pin_locks.h"

class CCounter : public CZtrDeclaredBlock<CCounter> {
public:
    enum { kStartStop, kReset, kCounterType, kOutputType, kBeginning, kEnd, kStep, kAutoStart };
    enum { kLimited, kUnlimited, kCircular };
    enum { kInteger, kReal };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CCounter>;
        constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CCounter>(
            ztr::addons::AddOnsMeta(
                {.clsid = &CLSID_AddOnsCounter,
                 .name = "Counter",
                 .company = ztr::addons::kVendorSpaced,
                 .version = "1.0",
                 .libraries = "Generic",
                 .icons = ZtrIcons<22015>,
                 .description = "This block implements a generic counter activated by its input."},
                ztr::addons::kGenericAboutDialog),
            ZtrInputs<1>{{AnyInput("Input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Count")}},
            ZtrParams<CCounter, 8>{
                {P(kStartStop, "Start/Stop", ZTRP_EXPORTED_FLAG | kDesignRun),
                 P(kReset, "Reset", ZTRP_EXPORTED_FLAG | kDesignRun),
                 P(kCounterType, "Counter type", ZTRP_COMBO_PARAM, &CCounter::m_counterType,
                   kDesignRun)
                     .Options(ZtrLabels<"Progressive limited", "Progressive unlimited", "Circular">)
                     .OnlyOptions(),
                 P(kOutputType, "Output type", ZTRP_COMBO_PARAM, &CCounter::m_outputType,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Integer", "Real">)
                     .OnlyOptions(),
                 P(kBeginning, "Beginning", ZTRP_DOUBLE_PARAM, &CCounter::m_beginning, kDesignRun),
                 P(kEnd, "End", ZTRP_DOUBLE_PARAM, &CCounter::m_end, kDesignRun),
                 P(kStep, "Step", ZTRP_DOUBLE_PARAM, &CCounter::m_step, kDesignRun),
                 P(kAutoStart, "Start automatically after reset", ZTRP_BOOLEAN_PARAM,
                   &CCounter::m_autoStart, kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    // The value used for the output type: the number itself (real) or its integer part.
    double Beginning() const { return m_realRun ? m_beginning : m_beginningInt; }
    double End() const { return m_realRun ? m_end : m_endInt; }
    double Step() const { return m_realRun ? m_step : m_stepInt; }

    // What the host is told once the parameter lock is given back: it may read the block's
    // parameters again, under that lock, before the call returns.
    struct Notices {
        std::vector<const char*> warnings;
        bool startStop = false;  // the label of parameter 0 changed
        bool step = false;       // Step changed its sign
        int enableEnd = -1;      // End enabled (1) or disabled (0)
    };

    void Change(int ID);
    HRESULT Count();
    void SendNotices();
    void StartStop();
    void Reset();
    void SetCounterType();
    void SetStep();
    // "Start" or "Stop" on parameter 0, and the host told.
    void ShowNextAction(bool counting);
    void Warn(const char* text);

    int m_counterType = kLimited;
    int m_outputType = kInteger;
    double m_beginning = 0.0;
    double m_end = 10.0;
    double m_step = 1.0;
    bool m_autoStart = false;
    double m_beginningInt = 0.0;
    double m_endInt = 10.0;
    double m_stepInt = 1.0;

    bool m_realRun = false;  // the output type fixed at Init
    bool m_started = false;
    bool m_halted = false;
    bool m_endReached = false;
    bool m_up = true;
    double m_value = 0.0;
    Notices m_notices;
};
