// The graph display's windows (GUI thread only): the display window, the bordered plot inside it
// and the dialog that lists the last 256 values.
//
// The plot keeps what it has drawn in an image of its own, as a screen keeps its pixels: each
// sample paints only its own strip over it, so earlier segments stay as they were drawn (at the
// scale of their time) until the plot is cleared at the start of a sweep, on resizing or on
// showing.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "graph_sweep.h"

class CDrawWnd;
class QListWidget;

class CDynDisplay : public QWidget {
public:
    // The plot lies this far inside the window on every side.
    static constexpr int kPlotMargin = 10;

    CDynDisplay(std::shared_ptr<ztr::mathlib::GraphSweep> sweep, QWidget* parent);

    // The inside of the plot of a window of the size (also while there is no window).
    static QSize PlotInsideFor(QSize window);
    // Fits the plot to the window's size now (Qt tells a hidden window of a resize only when it
    // shows) and clears it.
    void LayOut();

    // What the sweep asks for after a sample.
    void Apply(const ztr::mathlib::GraphStep& step);
    void ClearPlot();
    CDrawWnd* Plot() { return m_plot; }
    // The value list filled from the history as it is now; ShowValueList shows it modally over
    // this window.
    std::unique_ptr<class CListData> MakeValueList(QWidget* parent = nullptr);
    // The value list's command, on Ctrl+Alt+L.
    void ShowValueList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<ztr::mathlib::GraphSweep> m_sweep;
    CDrawWnd* m_plot;
};

// The plot: a one-pixel border around the drawing; its inside is the sweep's plot size.
class CDrawWnd : public QFrame {
public:
    CDrawWnd(CDynDisplay* display, std::shared_ptr<ztr::mathlib::GraphSweep> sweep);

    // Takes the size it has now as the sweep's plot, on a new blank image.
    void TakeSize();
    void Clear();
    // Draws the sweep's polyline into the strip [left, right) of the inside.
    void PaintStrip(int left, int right);
    // What the plot shows now.
    const QImage& Canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ztr::mathlib::GraphSweep> m_sweep;
    QImage m_canvas;
};

// "Dialog": the rows in list 22001 and an "OK" button that closes it.
class CListData : public QDialog {
public:
    static constexpr int kListId = 22001;

    CListData(const std::vector<std::string>& rows, QWidget* parent);
    QListWidget* List() { return m_list; }

private:
    QListWidget* m_list;
};
