#include "remap_samples.h"

#include <algorithm>
#include <limits>

#include "gcv_spline.h"

namespace ztr::mathlib {

namespace {

// The remap's spline: smoothing p = 1 on a quintic natural spline.
constexpr GCVSplineParams kRemapSpline{1, 3, 1.0, 0, 20.0, 1};

}  // namespace

CRemapSample MapPoint(const RemapPoint& point, const PixelFrame& frame, const RemapRanges& ranges) {
    return {point.x * (ranges.xMax - ranges.xMin) / frame.width + ranges.xMin,
            (frame.bottom - point.y) * (ranges.yMax - ranges.yMin) / frame.height + ranges.yMin};
}

void CRemapSamples::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_samples.clear();
}

void CRemapSamples::Reset(int n) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_count = n;
    m_samples.resize(m_samples.size() + static_cast<std::size_t>(std::max(n, 0)));
}

void CRemapSamples::Map(const std::vector<RemapPoint>& points, const PixelFrame& frame,
                        const RemapRanges& ranges) {
    std::lock_guard<std::mutex> guard(m_lock);
    MapLocked(points, frame, ranges);
}

void CRemapSamples::Rebuild(const std::vector<RemapPoint>& points, const PixelFrame& frame,
                            const RemapRanges& ranges) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_count = static_cast<int>(points.size());
    m_samples.assign(points.size(), CRemapSample{});
    MapLocked(points, frame, ranges);
}

void CRemapSamples::MapLocked(const std::vector<RemapPoint>& points, const PixelFrame& frame,
                              const RemapRanges& ranges) {
    const std::size_t both = std::min(points.size(), m_samples.size());
    for (std::size_t i = 0; i < both; ++i)
        m_samples[i] = MapPoint(points[i], frame, ranges);
}

double CRemapSamples::Evaluate(double x) const {
    std::vector<CRemapSample> samples;
    int count;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        samples = m_samples;
        count = m_count;
    }
    // Samples the editor has not made yet are no data to fit.
    if (count <= 0 || samples.size() < static_cast<std::size_t>(count))
        return std::numeric_limits<double>::quiet_NaN();
    GCVSplineParams params = kRemapSpline;
    params.count = count;
    CGCVSpline spline(params);
    for (int i = 0; i < count; ++i) {
        spline.Abscissae()[i] = samples[static_cast<std::size_t>(i)].x;
        spline.AddSample(samples[static_cast<std::size_t>(i)].y);
    }
    return spline.Evaluate(x);
}

std::vector<CRemapSample> CRemapSamples::Samples() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples;
}

int CRemapSamples::Count() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

}  // namespace ztr::mathlib
