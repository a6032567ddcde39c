// The graphs that sample on the engine's timer (X versus time, scalar X-Y): their window's timer
// runs from the patch's Start to its Stop, and the window goes at Done.
#pragma once

#include "graph_block.h"
#include "timed_graph_wnd.h"

class CTimedGraphBlock : public CGraphBlock {
public:
    using CGraphBlock::CGraphBlock;

    STDMETHOD(Start)() override {
        TimedWnd().SetPaused(false);
        TimedWnd().Start();
        return S_OK;
    }
    STDMETHOD(Stop)() override {
        TimedWnd().Stop();
        return S_OK;
    }
    STDMETHOD(Done)() override {
        CloseWindow();
        return S_OK;
    }

protected:
    virtual CTimedGraphWnd& TimedWnd() = 0;

    // Holds a ring to at most a million samples: when `span` / `sampleTime` exceeds that, the
    // sample time (parameter 0) is raised to `span` / 1000000 + 1 (both read under the lock), the
    // warning printed and the host told. True when it was raised.
    bool HoldSampleTime(int* sampleTime, const int* span, const char* warning) {
        constexpr int kMostSamples = 1000000;
        {
            CZtrSingleLock lock(&GraphLock());
            if (*sampleTime <= 0 || *span / *sampleTime <= kMostSamples) {
                return false;
            }
            *sampleTime = *span / kMostSamples + 1;
        }
        PrintWarning("%s", warning);
        NotifyParamChange(0);
        return true;
    }
};
