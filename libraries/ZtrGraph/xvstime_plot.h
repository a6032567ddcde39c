// CXvsTimePlot: a scalar against time, like a chart recorder. Each Tick (the sampling timer)
// appends the current value to a ring of samples, which the plot shows from the oldest at the
// left to the newest at the right. Once the ring is full it scrolls, or with a wrap-around share
// drops that many of the oldest samples at once so that the trace jumps back and sweeps on.
#pragma once

#include "graph_plot.h"
#include "value_ring.h"

class CXvsTimePlot : public CGraphPlot {
public:
    void SetValue(double value);
    // The input holds no valid value: the coming samples are gaps.
    void SetInvalid();
    // One sample; dropped while a paint runs.
    void Tick();
    void Clear();
    void Recalc() override;
    void Draw(QPainter* dc) override;

    int SampleCount() const;

private:
    CValueRing m_ring;
    double m_dCurrent = kMissing;
    int m_nWrap = 0;
};
