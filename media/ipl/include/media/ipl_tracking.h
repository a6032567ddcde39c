// Colour tracking by a hue histogram on 8-bit BGR IplImage buffers: the picture's hue,
// saturation and brightness, a mask of the pixels bright and saturated enough, a hue histogram
// learned inside a window, its back projection onto each picture and the window moved by
// continuously adaptive mean shift onto where the matching pixels gather.
//
// The tracker keeps its work images between pictures, so that a picture of an unchanged size
// costs no allocation. Pictures are taken whole (their region of interest is not used); rows are
// memory rows. A failing step reports a status through the calling thread's error handler and
// leaves the tracker as it was.
#pragma once

#include <memory>
#include <vector>

#include "media/ipl.h"

struct IplTrackWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class IplHueTracker {
public:
    IplHueTracker();
    ~IplHueTracker();
    IplHueTracker(const IplHueTracker&) = delete;
    IplHueTracker& operator=(const IplHueTracker&) = delete;

    // `bins` bars over the hues [hueLow, hueHigh) (OpenCV's 8-bit hue: 0 to 180). A new count
    // makes a new histogram of zeros; the same count keeps the histogram.
    void SetHistDims(int bins, float hueLow, float hueHigh);
    // The mask's ranges of saturation and brightness (inclusive, 0 to 255).
    void SetThresholds(int saturationMin, int saturationMax, int brightnessMin, int brightnessMax);

    // The histogram's bars, Bins() of them; NULL before SetHistDims.
    float* GetBins();
    const float* GetBins() const;
    int Bins() const;
    void ClearHistogram();

    void SetWindow(const IplTrackWindow& window) { m_window = window; }
    const IplTrackWindow& Window() const { return m_window; }

    // Learns the histogram from the masked hues inside the window: the bar counts scaled so that
    // the highest is 255.
    void UpdateHistogram(IplImage* bgr);
    // The back projection of the histogram onto the picture (zero outside the mask), and the
    // window moved onto it; a window that leaves nothing of the picture stays where it was.
    void Track(IplImage* bgr);

    // The last back projection: one 8-bit channel of the last picture's size, top-left origin;
    // NULL before the first Track. The tracker owns it.
    IplImage* BackProjection();

private:
    struct Work;
    bool Prepare(IplImage* bgr, const char* func);

    std::unique_ptr<Work> m_work;
    std::vector<float> m_bins;
    bool m_hasHistogram = false;
    float m_hueLow = 0.0F;
    float m_hueHigh = 180.0F;
    int m_saturationMin = 0;
    int m_saturationMax = 255;
    int m_brightnessMin = 0;
    int m_brightnessMax = 255;
    IplTrackWindow m_window;
};
