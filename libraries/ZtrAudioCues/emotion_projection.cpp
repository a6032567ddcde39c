#include "emotion_projection.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Angles in radians, as the standard cosine and sine take them.
constexpr double kA1 = 40.21;
constexpr double kA2 = 25.04;
constexpr double kA3 = 49.65;
constexpr double kA4 = 32.32;
constexpr std::array<double, 6> kScale = {100.0, 1000.0, 100.0, 100000.0, 1000.0, 1000.0};

int Truncated(double value) {
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

long long Limited(long long delta, long long step) {
    delta = std::min(delta, step);
    return std::max(delta, -step);
}

}  // namespace

CEmotionPoint ProjectEmotionCues(const std::array<double, 6>& cues) {
    std::array<double, 6> c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = cues[i] * kScale[i];
    }
    const double A = std::cos(kA1) * c[1] + std::sin(kA1) * c[2];
    const double X = std::cos(kA2) * c[0] + std::sin(kA2) * A;
    const double B = std::cos(kA3) * c[3] + std::sin(kA3) * c[4];
    const double Y = std::cos(kA4) * c[5] + std::sin(kA4) * B;
    return {Truncated(X), Truncated(Y)};
}

void CEmotionRecorder::Reset(CEmotionStyle style) {
    if (style == CEmotionStyle::kRecorder) {
        m_px = 5;
        m_py = 307;
    } else {
        m_px = 2;
        m_py = 114;
    }
}

CEmotionPoint CEmotionRecorder::Follow(const std::array<double, 6>& cues, CEmotionStyle style,
                                       int step) {
    const CEmotionPoint target = ProjectEmotionCues(cues);
    const long long x = target.x;
    const long long y = target.y;
    long long dx = 0;
    long long dy = 0;
    if (style == CEmotionStyle::kRecorder) {
        dx = (x + 5) - m_px;
        dy = (307 - 2 * y) - m_py;
    } else {
        dx = x - m_px;
        dy = 2 * y - m_py;
    }
    m_px += Limited(dx, step);
    m_py += Limited(dy, step);
    // The stored point follows in 64 bits; what is put out is a 32-bit integer.
    const auto clampInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    if (style == CEmotionStyle::kRecorder) {
        return {clampInt(std::clamp<long long>(m_px, 2, 350)),
                clampInt(std::clamp<long long>(m_py, 2, 307))};
    }
    return {clampInt(m_px), clampInt(m_py)};
}
