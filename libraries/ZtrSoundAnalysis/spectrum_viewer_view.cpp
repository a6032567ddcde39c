#include "spectrum_viewer_view.h"

#include <cmath>
#include <limits>

#include "spl/conversions.h"
#include "spl/types.h"

namespace {

// Where the strips wrap, and where a strip may not go: the legend's edge, less a margin.
constexpr int kWrapMargin = 90;
constexpr int kStripLimit = 52;

const SpectrumBand kBands[kSpectrumBands] = {
    {QColor(0, 0, 0), " 50 dB"},     {QColor(64, 64, 64), " 45 dB"},
    {QColor(0, 0, 128), " 40 dB"},   {QColor(0, 0, 255), " 35 dB"},
    {QColor(255, 0, 0), " 30 dB"},   {QColor(0, 255, 0), " 25 dB"},
    {QColor(255, 255, 0), " 20 dB"}, {QColor(255, 255, 255), " 15 dB"},
};

const QColor kGrey(128, 128, 128);

// The FFT buffer's bins are laid out as the signal layer's complex values.
static_assert(sizeof(_SCplx) == sizeof(SCplx));

int AsCount(DWORD value) {
    return value <= static_cast<DWORD>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                        : 0;
}

}  // namespace

const SpectrumBand& SpectrumBandAt(int band) {
    return kBands[band];
}

// In single precision, so that the decades fall on their band: N x 0.01 is -40 dB, not a hair
// below.
float SpectrumLevel(float magnitude, int points) {
    const float m = magnitude < 1e-5f ? 1e-5f : magnitude;
    return 20.0f * std::log10(m / static_cast<float>(points));
}

int SpectrumBandOf(float level) {
    // The lowest level of bands 1 to 7.
    constexpr float kFloors[kSpectrumBands - 1] = {-50.0f, -45.0f, -40.0f, -35.0f,
                                                   -30.0f, -25.0f, -20.0f};
    int band = 0;
    while (band < kSpectrumBands - 1 && level >= kFloors[band]) {
        ++band;
    }
    return band;
}

void CSPL_SpectrumView::Init(DWORD fs, DWORD points) {
    m_fs = AsCount(fs);
    m_n = AsCount(points);
    m_fmag.Allocate(m_n);
    SelectPen(Qt::black);
    SelectBrush(kGrey);
    FillRect(0, 0, kScaleWidth, Height());
    FillRect(Width() - kLegendWidth, 0, kLegendWidth, Height());
    TextOut(5, 0, QStringLiteral("   Hz"));
    DrawScale();
    DrawLegend();
    Show();
}

// A label every 1000 Hz below the Nyquist frequency, skipped where it would come closer than a
// text height to the previous one.
void CSPL_SpectrumView::DrawScale() {
    const int nyquist = m_fs / 2;
    const int height = Height();
    int last = -TextExtent(QStringLiteral("0")).height();
    for (int i = 1; i < nyquist / 1000; ++i) {
        const QString label = QString::number(i * 1000);
        const int y = static_cast<int>(std::int64_t{i} * 1000 * height / nyquist);
        const int textHeight = TextExtent(label).height();
        if (y - last >= textHeight) {
            last = y;
            TextOut(5, height - y - textHeight / 2, label);
            MoveTo(35, height - y);
            LineTo(kScaleWidth, height - y);
        }
    }
}

// Each band's rectangle runs to twice its height and the next one paints over its lower half, so
// the last one reaches the bottom.
void CSPL_SpectrumView::DrawLegend() {
    const int band = Height() / kSpectrumBands;
    const int left = Width() - kLegendWidth;
    for (int i = 0; i < kSpectrumBands; ++i) {
        TextOut(Width() - 34, i * band, QString::fromLatin1(kBands[i].label));
        FillSolidRect(left, i * band, 16, (i + 1) * band, kBands[i].colour);
    }
}

void CSPL_SpectrumView::Done() {
    m_fmag.Free();
}

QColor CSPL_SpectrumView::ColourOf(float magnitude) const {
    return kBands[SpectrumBandOf(SpectrumLevel(magnitude, m_n))].colour;
}

int CSPL_SpectrumView::StripColumn(std::int64_t counter) const {
    const int x = kScaleWidth + static_cast<int>((2 * counter) % (Width() - kWrapMargin));
    return x >= Width() - kStripLimit ? kScaleWidth : x;
}

void CSPL_SpectrumView::AddSpectrum(_SCplx* bins, std::int64_t counter) {
    const int half = m_n / 2;
    if (bins == nullptr || m_fmag.size() == 0) {
        return;
    }
    nspcbMag(reinterpret_cast<SCplx*>(bins), m_fmag.data(), half);
    // The strips go between the scale and the legend's margin; a picture too narrow for one
    // strip there (which would also make the wrap a division by zero) shows none.
    const int width = Width();
    const int height = Height();
    if (width - kStripLimit < kScaleWidth + 2) {
        return;
    }
    const int x = StripColumn(counter);
    SelectPen(Qt::black);
    for (int column : {x, x + 1}) {
        MoveTo(column, m_top);
        LineTo(column, height);
    }
    if (half >= height) {
        // Every row from a bin; row H - i holds bin i h / H, so 0 Hz is at the bottom.
        for (int i = 0; i < height; ++i) {
            const QColor colour =
                ColourOf(m_fmag[static_cast<int>(std::int64_t{i} * half / height)]);
            SetPixel(x, height - i, colour);
            SetPixel(x + 1, height - i, colour);
        }
    } else {
        // Fewer bins than rows: a row a bin, the rows between them stay black.
        for (int k = 0; k < half; ++k) {
            const int y = height - static_cast<int>(std::int64_t{k} * height / half);
            const QColor colour = ColourOf(m_fmag[k]);
            SetPixel(x, y, colour);
            SetPixel(x + 1, y, colour);
        }
    }
    m_x = x + 2 >= width - kStripLimit ? kScaleWidth : x + 2;
    SelectPen(Qt::white);
    MoveTo(m_x, m_top);
    LineTo(m_x, height);
    Show();
}
