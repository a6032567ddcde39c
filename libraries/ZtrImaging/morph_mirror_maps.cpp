#include "morph_mirror_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ztr::imaging {
namespace {

CIplImageOwner NewMap(int width, int height) {
    CIplImageOwner map(iplCreateImageHeader(1, 0, IPL_DEPTH_32F, "GRAY", "GRAY",
                                            IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, IPL_ALIGN_DWORD,
                                            width, height, nullptr, nullptr, nullptr, nullptr));
    if (map == nullptr)
        return nullptr;
    iplAllocateImageFP(map.get(), 1, 0.0F);
    if (map->imageData == nullptr)
        return nullptr;
    return map;
}

float* Row(IplImage* map, int y) {
    return reinterpret_cast<float*>(map->imageData + std::ptrdiff_t{y} * map->widthStep);
}

// The angle of (px, py) in (0, 2 pi].
double AngleOf(double px, double py) {
    const double theta = std::atan2(py, px);
    return theta <= 0.0 ? theta + 2.0 * std::numbers::pi : theta;
}

}  // namespace

bool CMirrorMaps::Build(int width, int height) {
    Release();
    for (CMapPair& pair : m_pairs) {
        pair.x = NewMap(width, height);
        pair.y = pair.x != nullptr ? CIplImageOwner(iplCloneImage(pair.x.get())) : nullptr;
        if (pair.y == nullptr) {
            Release();
            return false;
        }
    }
    FillMirrors(width, height);
    return true;
}

void CMirrorMaps::Release() {
    for (CMapPair& pair : m_pairs) {
        pair.x.reset();
        pair.y.reset();
    }
}

void CMirrorMaps::FillMirrors(int width, int height) {
    const int cx = width / 2;
    const int cy = height / 2;
    // An image one pixel wide or high has its centre on its edge (cx or cy 0): the vortex and
    // the diablo divide by it, and leave such an image where it is instead.
    const int centreProduct = cx * cy;
    const double twist =
        centreProduct > 0 ? 5.5 / std::sqrt(static_cast<double>(centreProduct)) : 0.0;
    const int cx2 = cx * cx;
    const int cy2 = cy * cy;
    for (int y = 0; y < height; ++y) {
        float* rows[kBlend][2];
        for (int p = 0; p < kBlend; ++p) {
            rows[p][0] = Row(m_pairs[p].x.get(), y);
            rows[p][1] = Row(m_pairs[p].y.get(), y);
        }
        for (int x = 0; x < width; ++x) {
            rows[kNeutral][0][x] = static_cast<float>(x);
            rows[kNeutral][1][x] = static_cast<float>(y);

            const double px = x - cx;
            const double py = y - cy;
            const double r = std::sqrt(px * px + py * py);
            const double theta = AngleOf(px, py);

            const double bulged = r * std::exp(0.02 * (r - cx));
            rows[kFishEye][0][x] = static_cast<float>(cx + bulged * std::cos(theta));
            rows[kFishEye][1][x] = static_cast<float>(cy + bulged * std::sin(theta));

            const double swirled = theta + twist * r;
            rows[kVortex][0][x] = static_cast<float>(cx + r * std::cos(swirled));
            rows[kVortex][1][x] = static_cast<float>(cy + r * std::sin(swirled));

            const int dx = cx - x;
            const int dy = cy - y;
            const double offset = cx2 > 0 && cy2 > 0
                                      ? 1000.0 * (std::abs(dx) * static_cast<double>(dx) / cx2) *
                                            (static_cast<double>(dy) * dy / cy2)
                                      : 0.0;
            rows[kDiablo][0][x] = static_cast<float>(x) + static_cast<float>(offset);
            rows[kDiablo][1][x] = static_cast<float>(y);
        }
    }
}

void CMirrorMaps::Blend(const CMirrorWeights& weights) {
    const float w0 = std::max(static_cast<float>(weights.neutral), 0.01F);
    const double k = 1.0 - w0;
    const auto wF = static_cast<float>(weights.fishEye * k);
    const auto wV = static_cast<float>(weights.vortex * k);
    const auto wD = static_cast<float>(weights.diablo * k);
    const float sum = wD + wV + wF + w0;
    const float scale = 1.0F / sum;
    IplImage* blend[2] = {X(kBlend), Y(kBlend)};
    IplImage* neutral[2] = {X(kNeutral), Y(kNeutral)};
    IplImage* fishEye[2] = {X(kFishEye), Y(kFishEye)};
    IplImage* vortex[2] = {X(kVortex), Y(kVortex)};
    IplImage* diablo[2] = {X(kDiablo), Y(kDiablo)};
    for (int axis = 0; axis < 2; ++axis) {
        for (int y = 0; y < blend[axis]->height; ++y) {
            float* out = Row(blend[axis], y);
            const float* m0 = Row(neutral[axis], y);
            const float* m1 = Row(fishEye[axis], y);
            const float* m2 = Row(vortex[axis], y);
            const float* m3 = Row(diablo[axis], y);
            for (int x = 0; x < blend[axis]->width; ++x)
                out[x] = (wF * m1[x] + wV * m2[x] + wD * m3[x] + w0 * m0[x]) * scale;
        }
    }
}

}  // namespace ztr::imaging
