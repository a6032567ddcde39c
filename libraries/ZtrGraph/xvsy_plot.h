// CXvsYPlot: the path of a point whose coordinates are two scalars. Each Tick (the sampling
// timer) appends the current pair to two rings, which the plot draws joined from the newest (the
// head) back to the oldest, fading with age.
#pragma once

#include "graph_plot.h"
#include "value_ring.h"

class CXvsYPlot : public CGraphPlot {
public:
    void SetValues(double x, double y);
    void SetInvalid();
    // One sample pair; dropped while a paint runs.
    void Tick();
    void Clear();
    void Recalc() override;
    void Draw(QPainter* dc) override;

    int SampleCount() const;

private:
    CValueRing m_ringX;
    CValueRing m_ringY;
    double m_dCurrentX = kMissing;
    double m_dCurrentY = kMissing;
};
