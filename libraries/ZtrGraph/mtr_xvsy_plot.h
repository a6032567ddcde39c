// CMtrXvsYPlot: two vectors against each other; element i of X and of Y is point i, the points
// joined in element order with the last one as the head, the trail fading from the head back.
// Each SetData replaces the whole curve.
#pragma once

#include <vector>

#include "graph_plot.h"

class CMtrXvsYPlot : public CGraphPlot {
public:
    using CGraphPlot::Init;
    BOOL Init(IPlotWindow* wnd, int cx, int cy, int n);
    void Done() override;
    // n values each; dropped while a paint runs.
    void SetData(const double* x, const double* y);
    void Clear();
    void Recalc() override;
    void Draw(QPainter* dc) override;

    bool HasData() const;

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    bool m_bHasData = false;
};
