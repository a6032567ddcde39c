// CGraphWnd: the window of a graph block, the SDK's display window with a plot drawn in it. The
// window object lives with its block; the real window and the plot exist between Create (on the
// GUI thread, asked by the block's Init) and Destroy (asked by its Done).
//
// Threads: Create, Destroy, painting and resizing run on the GUI thread; settings and data arrive
// on the scheduler and the timer thread and reach the plot under a shared hold of the plot
// pointer, which only Create and Destroy take exclusively. A paint therefore never makes data
// wait: the plot drops data that finds it painting.
#pragma once

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <string>

#include "graph_plot.h"
#include "graph_settings.h"
#include "zontara/sdk/gui/ztr_wnd.h"

// What the window asks of its block.
class IGraphOwner {
public:
    // The plot's settings from the block's parameters and private data.
    virtual CGraphSettings GraphSettings() = 0;
    // On the GUI thread: the user closed the window.
    virtual void OnGraphClosed() = 0;
    // On the GUI thread: something the private data keeps of the window changed.
    virtual void OnGraphSettingsChanged() = 0;
    virtual void ReportGraphError(const std::string& text) = 0;

protected:
    ~IGraphOwner() = default;
};

inline constexpr int kGraphDefaultWidth = 350;
inline constexpr int kGraphDefaultHeight = 310;
inline constexpr DWORD kGraphWndFlags = 0x6BFE0000u;

class CGraphWnd : public CZtrWnd, public IPlotWindow {
public:
    explicit CGraphWnd(IGraphOwner* owner) : m_owner(owner) {}
    ~CGraphWnd() override;

    // On the GUI thread: the window titled `title`, its plot, sized and set up. A skin that
    // cannot be loaded is reported and leaves the window open at its default size, not ready.
    void Create(const std::string& title, HWND hWndParent);
    // FALSE after a skin error (the plot's error text says why).
    BOOL ApplySettings();
    std::string TakeErrorText();
    void Clear();
    bool IsReady() const { return m_ready.load(); }

    // Runs fn(plot) under a shared hold when a plot exists; the answer is whether one did.
    template <class Plot, class Fn>
    bool WithPlot(Fn fn) {
        std::shared_lock hold(m_plotGuard);
        auto* plot = static_cast<Plot*>(m_pPlot.get());
        if (plot == nullptr) {
            return false;
        }
        fn(*plot);
        return true;
    }

    void Destroy() override;
    void OnWndPaint(QPainter* pDC) override;
    void OnWndSize(int cxOld, int cyOld, int cxNew, int cyNew) override;
    void OnWndClose() override;
    void OnWndChange(int nChange) override;

    // IPlotWindow.
    void InvalidatePlot() override { Invalidate(); }
    void SetPlotSourceSize(int cx, int cy) override { SetSourceSize(cx, cy); }

protected:
    // The window's kind of plot, made and initialised for it.
    virtual std::unique_ptr<CGraphPlot> MakePlot() = 0;
    // After the plot took new settings (under the shared hold).
    virtual void OnSettingsApplied(CGraphPlot& /*plot*/) {}
    virtual void ClearPlot(CGraphPlot& plot) = 0;
    // Before the plot goes (the timed windows stop their timer).
    virtual void BeforeDestroy() {}

    const CGraphAxis& AppliedX() const { return m_axisX; }

private:
    void RemoveSmallZooms();

    IGraphOwner* m_owner;
    mutable std::shared_mutex m_plotGuard;
    std::unique_ptr<CGraphPlot> m_pPlot;
    CGraphAxis m_axisX;
    CGraphAxis m_axisY;
    std::atomic<bool> m_ready{false};
    bool m_lastFullScreen = false;
};
