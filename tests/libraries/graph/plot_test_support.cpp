#include "plot_test_support.h"

#include <QDir>
#include <QPainter>

namespace graphtest {

CGraphSettings PlainSettings() {
    CGraphSettings s;
    s.X = CGraphAxis{-100.0, 200.0, 40.0};
    s.Y = CGraphAxis{-100.0, 200.0, 40.0};
    s.GridMode = kGridFixed;
    s.XRuler = FALSE;
    s.YRuler = FALSE;
    s.FadeAmount = 0.0;
    s.PlotTickness = 1;
    s.HeadRadius = 3;
    s.DrawHead = FALSE;
    return s;
}

QImage Painted(CGraphPlot& plot) {
    const SIZE size = plot.GetSize();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    plot.Paint(&painter);
    return image;
}

namespace {

std::vector<int> Runs(const std::vector<bool>& hits, int offset) {
    std::vector<int> centres;
    for (size_t i = 0; i < hits.size();) {
        if (!hits[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < hits.size() && hits[end]) {
            ++end;
        }
        centres.push_back(offset + static_cast<int>((i + end - 1) / 2));
        i = end;
    }
    return centres;
}

}  // namespace

std::vector<int> RunsInRow(const QImage& image, const RECT& plot, int y, QRgb color) {
    std::vector<bool> hits;
    for (int x = plot.left + 3; x < plot.right - 3; ++x) {
        hits.push_back(image.pixel(x, y) == color);
    }
    return Runs(hits, plot.left + 3);
}

std::vector<int> RunsInColumn(const QImage& image, const RECT& plot, int x, QRgb color) {
    std::vector<bool> hits;
    for (int y = plot.top + 3; y < plot.bottom - 3; ++y) {
        hits.push_back(image.pixel(x, y) == color);
    }
    return Runs(hits, plot.top + 3);
}

bool Near(const QImage& image, QPoint at, QRgb color) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(at.x() + dx, at.y() + dy) &&
                image.pixel(at.x() + dx, at.y() + dy) == color)
                return true;
    return false;
}

int CountColor(const QImage& image, const RECT& area, QRgb color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            count += image.pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

void SaveShot(const QImage& image, const std::string& name) {
#ifdef ZTR_SCREENSHOT_DIR
    QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
    image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QString::fromStdString(name) + ".png");
#else
    (void)image;
    (void)name;
#endif
}

}  // namespace graphtest
