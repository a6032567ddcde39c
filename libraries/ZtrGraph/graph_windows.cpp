#include "graph_windows.h"

#include <algorithm>

void CMtrXvsYGraphWnd::SetData(const double* x, const double* y) {
    WithPlot<CMtrXvsYPlot>([&](CMtrXvsYPlot& plot) { plot.SetData(x, y); });
}

std::unique_ptr<CGraphPlot> CMtrXvsYGraphWnd::MakePlot() {
    auto plot = std::make_unique<CMtrXvsYPlot>();
    plot->Init(this, kGraphDefaultWidth, kGraphDefaultHeight, m_length);
    return plot;
}

int CXvsTimeGraphWnd::PointsOf(double timeWindow, UINT ms) {
    return static_cast<int>(timeWindow / ms) + 1;
}

void CXvsTimeGraphWnd::SetSampleTime(UINT ms) {
    ChangeSampleTime(ms);
    WithPlot<CXvsTimePlot>([&](CXvsTimePlot& plot) {
        if (AppliedX().length != 0.0) {
            plot.SetNumPoints(PointsOf(AppliedX().length, SampleTime()));
        }
    });
}

void CXvsTimeGraphWnd::SetValue(double value) {
    WithPlot<CXvsTimePlot>([&](CXvsTimePlot& plot) { plot.SetValue(value); });
}

void CXvsTimeGraphWnd::SetInvalid() {
    WithPlot<CXvsTimePlot>([](CXvsTimePlot& plot) { plot.SetInvalid(); });
}

std::unique_ptr<CGraphPlot> CXvsTimeGraphWnd::MakePlot() {
    auto plot = std::make_unique<CXvsTimePlot>();
    plot->Init(this, kGraphDefaultWidth, kGraphDefaultHeight);
    return plot;
}

void CXvsTimeGraphWnd::OnSettingsApplied(CGraphPlot& plot) {
    plot.SetNumPoints(PointsOf(AppliedX().length, SampleTime()));
}

void CXvsYGraphWnd::SetSampleTime(UINT sampleTime, UINT plotTime) {
    m_plotTime = plotTime != 0 ? plotTime : 1;
    ChangeSampleTime(sampleTime);
    WithPlot<CXvsYPlot>([&](CXvsYPlot& plot) {
        plot.SetNumPoints(static_cast<int>(std::max(m_plotTime.load() / SampleTime(), 1u)));
    });
}

void CXvsYGraphWnd::SetValues(double x, double y) {
    WithPlot<CXvsYPlot>([&](CXvsYPlot& plot) { plot.SetValues(x, y); });
}

void CXvsYGraphWnd::SetInvalid() {
    WithPlot<CXvsYPlot>([](CXvsYPlot& plot) { plot.SetInvalid(); });
}

std::unique_ptr<CGraphPlot> CXvsYGraphWnd::MakePlot() {
    auto plot = std::make_unique<CXvsYPlot>();
    plot->Init(this, kGraphDefaultWidth, kGraphDefaultHeight);
    plot->SetNumPoints(static_cast<int>(std::max(m_plotTime.load() / SampleTime(), 1u)));
    return plot;
}
