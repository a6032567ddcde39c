// CSPL_SpectrumView: the spectrum viewer's spectrogram. Each spectrum is a strip two pixels wide,
// frequency upwards, each bin's level coloured in one of eight 5 dB bands; a white cursor marks
// where the next strip goes, and the strips start again at the left when they reach the legend.
// The frequency scale in Hz is on the left (40 pixels), the colour legend on the right (50).
#pragma once

#include <QtGui/QColor>
#include <cstdint>

#include "spectrum_viewer_picture.h"
#include "spl_array.h"
#include "zontara/datatypes/sound_analysis.h"

inline constexpr int kSpectrumBands = 8;

struct SpectrumBand {
    QColor colour;
    const char* label;
};

// The bands from the lowest level up: black below -50 dB to white from -20 dB on.
const SpectrumBand& SpectrumBandAt(int band);
// 20 log10(m / points), with m never below 1e-5.
float SpectrumLevel(float magnitude, int points);
// The band of a level in dB.
int SpectrumBandOf(float level);

class CSPL_SpectrumView : public CSPL_BaseView {
public:
    // The widths of the frequency scale and of the legend.
    static constexpr int kScaleWidth = 40;
    static constexpr int kLegendWidth = 50;

    // A spectrum format (sampling frequency, FFT size) for the strips to come: the magnitudes'
    // array, and the scale and the legend drawn anew (the strips already drawn stay).
    void Init(DWORD fs, DWORD points);
    // The magnitudes' array released; the picture stays.
    void Done();
    // Spectrum number `counter` (from 0) as the next strip, from its first N/2 bins. Nothing is
    // drawn before Init, nor on a picture too narrow to hold a strip between the scale and the
    // legend.
    void AddSpectrum(_SCplx* bins, std::int64_t counter);

    // The column of the cursor.
    int Column() const { return m_x; }

private:
    // The column of spectrum `counter`'s strip.
    int StripColumn(std::int64_t counter) const;
    void DrawScale();
    void DrawLegend();
    QColor ColourOf(float magnitude) const;

    int m_x = kScaleWidth;
    int m_top = 0;
    int m_fs = 0;
    int m_n = 0;
    CSplArray<float> m_fmag;
};
