// The windows of the three graph blocks: each makes its kind of plot and feeds it.
#pragma once

#include "graph_wnd.h"
#include "mtr_xvsy_plot.h"
#include "timed_graph_wnd.h"
#include "xvstime_plot.h"
#include "xvsy_plot.h"

// Two vectors of n elements, one against the other.
class CMtrXvsYGraphWnd : public CGraphWnd {
public:
    using CGraphWnd::CGraphWnd;
    void SetLength(int n) { m_length = n; }
    void SetData(const double* x, const double* y);

protected:
    std::unique_ptr<CGraphPlot> MakePlot() override;
    void ClearPlot(CGraphPlot& plot) override { static_cast<CMtrXvsYPlot&>(plot).Clear(); }

private:
    int m_length = 0;
};

// A scalar against time, sampled every sample time into TimeWindow / sample time + 1 points.
class CXvsTimeGraphWnd : public CTimedGraphWnd {
public:
    using CTimedGraphWnd::CTimedGraphWnd;
    void SetSampleTime(UINT ms);
    void SetValue(double value);
    void SetInvalid();

protected:
    std::unique_ptr<CGraphPlot> MakePlot() override;
    void OnSettingsApplied(CGraphPlot& plot) override;
    void ClearPlot(CGraphPlot& plot) override { static_cast<CXvsTimePlot&>(plot).Clear(); }
    void TickPlot(CGraphPlot& plot) override { static_cast<CXvsTimePlot&>(plot).Tick(); }

private:
    static int PointsOf(double timeWindow, UINT ms);
};

// A scalar against a scalar, the last PlotTime / sample time pairs.
class CXvsYGraphWnd : public CTimedGraphWnd {
public:
    using CTimedGraphWnd::CTimedGraphWnd;
    void SetSampleTime(UINT sampleTime, UINT plotTime);
    void SetValues(double x, double y);
    void SetInvalid();

protected:
    std::unique_ptr<CGraphPlot> MakePlot() override;
    void ClearPlot(CGraphPlot& plot) override { static_cast<CXvsYPlot&>(plot).Clear(); }
    void TickPlot(CGraphPlot& plot) override { static_cast<CXvsYPlot&>(plot).Tick(); }

private:
    std::atomic<UINT> m_plotTime{5000};
};
