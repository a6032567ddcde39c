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
};
