// What the plot tests share: a window that counts repaint requests, default settings with the
// rulers and labels off (so that the plot rectangle is the client area inset by 5, 4, 5, 4) and
// painting a plot into an image of the window's size.
#pragma once

#include <QImage>
#include <set>
#include <string>
#include <vector>

#include "graph_plot.h"

namespace graphtest {

class FakeWindow : public IPlotWindow {
public:
    void InvalidatePlot() override { ++invalidations; }
    void SetPlotSourceSize(int cx, int cy) override { source = SIZE{cx, cy}; }

    int invalidations = 0;
    SIZE source{0, 0};
};

// Axes -100..100 with a grid every 40, no rulers, no labels, no fading, a solid 1-pixel yellow
// curve on black, the head off.
CGraphSettings PlainSettings();

// The plot painted into an image of its size.
QImage Painted(CGraphPlot& plot);

// The x (or y) centres of the runs of `color` along row y (column x) strictly inside the plot
// rectangle's frame.
std::vector<int> RunsInRow(const QImage& image, const RECT& plot, int y, QRgb color);
std::vector<int> RunsInColumn(const QImage& image, const RECT& plot, int x, QRgb color);

// Whether the pixel at `at` or one of its eight neighbours has the colour (a polyline's corner
// may fall a pixel beside its exact vertex).
bool Near(const QImage& image, QPoint at, QRgb color);

// How many pixels of the image inside the rectangle have the colour.
int CountColor(const QImage& image, const RECT& area, QRgb color);

// Saves the image as <name>.png in the test's screenshot folder, when it has one.
void SaveShot(const QImage& image, const std::string& name);

inline QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace graphtest
