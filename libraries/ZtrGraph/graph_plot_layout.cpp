// The margins between the client area and the plot rectangle: room for the axis labels and the
// tick labels, measured in the label font.
#include <QFontMetrics>
#include <algorithm>

#include "graph_plot.h"
#include "number_text.h"

namespace {

struct TextSize {
    int width;
    int height;
};

TextSize Measure(const QFontMetrics& metrics, const std::string& text) {
    return TextSize{metrics.horizontalAdvance(QString::fromLatin1(text.c_str())), metrics.height()};
}

}  // namespace

void CGraphPlot::ComputeMargins(RECT* margins) const {
    *margins = RECT{5, 4, 5, 4};
    const QFontMetrics metrics(m_fontLabel);
    const CGraphSettings& s = m_settings;
    if (!s.XLabel.empty()) {
        margins->bottom += Measure(metrics, s.XLabel).height;
    }
    if (!s.YLabel.empty()) {
        // The vertical font's text is as high as the label font's.
        margins->left += Measure(metrics, s.YLabel).height;
    }
    TextSize a{0, 0};
    TextSize b{0, 0};
    if (s.XRuler) {
        a = Measure(metrics, GText(s.X.start));
        b = Measure(metrics, GText(s.X.start + s.X.length));
        margins->bottom += a.height + 4;
        if (s.YLabel.empty() && !s.YRuler) {
            margins->left += a.width / 2;
        }
        margins->right += b.width / 2;
    }
    if (s.YRuler) {
        if (s.XRuler) {
            margins->top += a.height / 2;
            margins->bottom += b.height / 2;
        }
        a = Measure(metrics, GText(m_dYMin));
        b = Measure(metrics, GText(m_dYMax));
        margins->left += std::max(a.width, b.width) + 5;
        margins->top += a.height / 2;
    }
}
