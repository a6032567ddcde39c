// The samples of the remap function: the editor's drawing converted from drawing-area pixels into
// the user's value ranges, through which the function is evaluated. The editor rebuilds them on the
// GUI thread while the Remap block evaluates them on its scheduler thread: the lock guards the
// list, and an evaluation fits a copy taken under it, so a fit never sees half a rebuild.
#pragma once

#include <mutex>
#include <vector>

#include "remap_file.h"

namespace ztr::mathlib {

struct CRemapSample {
    double x = 0.0;
    double y = 0.0;
};

// The value ranges of both axes.
struct RemapRanges {
    double xMin = 0.0;
    double xMax = 100.0;
    double yMin = 0.0;
    double yMax = 100.0;
};

// How pixels of a curve's rectangle map into value units: the column enters unchanged (not
// relative to the rectangle's left edge), the row counts up from the bottom.
struct PixelFrame {
    int width;
    int height;
    int bottom;
};

CRemapSample MapPoint(const RemapPoint& point, const PixelFrame& frame, const RemapRanges& ranges);

class CRemapSamples {
public:
    // Deletes every sample; the sample count stays.
    void Clear();
    // The count becomes n, and n samples at (0, 0) are appended.
    void Reset(int n);
    // Sets the samples from the points, in order, as long as both last.
    void Map(const std::vector<RemapPoint>& points, const PixelFrame& frame,
             const RemapRanges& ranges);
    // Clear, Reset(points) and Map in one step.
    void Rebuild(const std::vector<RemapPoint>& points, const PixelFrame& frame,
                 const RemapRanges& ranges);

    // The smoothing spline through the samples at x; NaN when it cannot be fitted (fewer than six
    // samples, abscissae not strictly increasing, or fewer samples than the count).
    double Evaluate(double x) const;

    std::vector<CRemapSample> Samples() const;
    int Count() const;

private:
    void MapLocked(const std::vector<RemapPoint>& points, const PixelFrame& frame,
                   const RemapRanges& ranges);

    mutable std::mutex m_lock;
    std::vector<CRemapSample> m_samples;
    int m_count = 0;
};

}  // namespace ztr::mathlib
