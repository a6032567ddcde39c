#include "centroids_calc_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "media/ipl.h"

namespace ztr::analysisextras {
namespace {

// Moments of a large bright figure pass 2^31 (255 times the coordinate sums of a 640 x 480
// picture), so they are kept in 64 bits; the quotients are coordinates again.
std::int64_t Moment(IplImage* image, int m, int n) {
    return static_cast<std::int64_t>(std::trunc(iplSpatialMoment(image, m, n)));
}

bool PixelSet(const IplImage& image, const std::uint8_t* row, int x) {
    if (image.depth == IPL_DEPTH_1U) {
        return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
    }
    return row[x] != 0;
}

enum Column {
    kArea = 0,
    kBRectLeft,
    kBRectTop,
    kBRectRight,
    kBRectBottom,
    kCogX,
    kHeadX = 7,
    kShoulderLeftX = 9,
    kShoulderRightX = 11,
    kElbowLeftX = 13,
    kElbowRightX = 15,
    kHandLeftX = 17,
    kHandRightX = 19,
    kKneeLeftX = 21,
    kKneeRightX = 23,
    kFootLeftX = 25,
    kFootRightX = 27,
};

}  // namespace

SilhouetteBox FindSilhouetteBox(const IplImage& image) {
    const int w = image.width;
    const int h = image.height;
    SilhouetteBox box{0, w, h, 0, 0};
    const bool readable =
        image.nChannels == 1 && (image.depth == IPL_DEPTH_8U || image.depth == IPL_DEPTH_1U);
    if (readable && image.imageData != nullptr) {
        for (int r = 0; r < h; ++r) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(image.imageData) +
                              static_cast<std::ptrdiff_t>(r) * image.widthStep;
            for (int x = 0; x < w; ++x) {
                if (!PixelSet(image, row, x)) {
                    continue;
                }
                ++box.count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, r);
                box.bottom = std::max(box.bottom, r);
            }
        }
    }
    if (image.origin == IPL_ORIGIN_BL) {
        const int top = box.top;
        box.top = h - box.bottom;
        box.bottom = h - top;
    }
    if (!(box.left < box.right && box.top < box.bottom)) {
        box.count = 0;
    }
    return box;
}

SilhouettePoint CentroidInRect(const SilhouettePicture& picture, int x1, int y1, int x2, int y2) {
    SilhouettePoint point;
    const int width = std::abs(x1 - x2);
    const int height = std::abs(y1 - y2);
    IplROI* roi = picture.roi;
    roi->coi = 0;
    roi->width = width;
    roi->height = height;
    if (width == 0 || height == 0) {
        return point;
    }
    roi->xOffset = x1;
    roi->yOffset = picture.flipped ? picture.height - y1 - height : y1;
    picture.image->roi = roi;
    const std::int64_t m00 = Moment(picture.image, 0, 0);
    const std::int64_t m10 = Moment(picture.image, 1, 0);
    const std::int64_t m01 = Moment(picture.image, 0, 1);
    point.written = true;
    if (m00 == 0) {
        return point;
    }
    point.x = static_cast<int>(m10 / m00);
    point.y = static_cast<int>(m01 / m00);
    if (picture.flipped) {
        point.y = picture.height - point.y;
    }
    point.found = x1 <= point.x && point.x <= x2;
    return point;
}

SilhouetteVector MeasureSilhouette(const SilhouettePicture& picture,
                                   const SilhouetteSelection& selection) {
    SilhouetteVector v;
    v.fill(kSilhouetteInvalid);
    const auto store = [&v](int column, const SilhouettePoint& p) {
        if (p.written) {
            v[static_cast<std::size_t>(column)] = p.x;
            v[static_cast<std::size_t>(column + 1)] = p.y;
        }
        return p.found;
    };
    const auto selected = [&selection](SilhouetteFlag flag) {
        return selection[static_cast<std::size_t>(flag)];
    };

    bool boxFound = false;
    SilhouetteBox box;
    if (selected(kSelectArea) || selected(kSelectBRect)) {
        box = FindSilhouetteBox(*picture.image);
        if (selected(kSelectArea)) {
            v[kArea] = box.count;
        }
        if (selected(kSelectBRect)) {
            v[kBRectLeft] = box.left;
            v[kBRectTop] = box.top;
            v[kBRectRight] = box.right;
            v[kBRectBottom] = box.bottom;
            boxFound = box.count != 0;
        }
    }
    bool cogFound = false;
    SilhouettePoint cog;
    if (selected(kSelectCog)) {
        cog = CentroidInRect(picture, 0, 0, picture.image->width, picture.image->height);
        cogFound = store(kCogX, cog);
    }
    if (!boxFound || !cogFound) {
        return v;
    }
    const int L = box.left;
    const int T = box.top;
    const int R = box.right;
    const int B = box.bottom;
    const int cx = cog.x;
    const int cy = cog.y;
    const auto measure = [&](SilhouetteFlag flag, int column, int x1, int y1, int x2, int y2,
                             SilhouettePoint* out) {
        if (!selected(flag)) {
            return false;
        }
        *out = CentroidInRect(picture, x1, y1, x2, y2);
        return store(column, *out);
    };

    SilhouettePoint shoulderLeft;
    SilhouettePoint shoulderRight;
    const bool leftShoulder =
        measure(kSelectShoulderLeft, kShoulderLeftX, L, T, cx, cy, &shoulderLeft);
    const bool rightShoulder =
        measure(kSelectShoulderRight, kShoulderRightX, cx, T, R, cy, &shoulderRight);
    SilhouettePoint scratch;
    if (leftShoulder && rightShoulder) {
        measure(kSelectHead, kHeadX, shoulderLeft.x, T, shoulderRight.x,
                (shoulderLeft.y + shoulderRight.y) / 2, &scratch);
    }
    const auto bigEnough = [&](int x) {
        return static_cast<std::int64_t>(x - L) * static_cast<std::int64_t>(cy - T) > 10;
    };
    SilhouettePoint elbowLeft;
    if (leftShoulder && bigEnough(shoulderLeft.x) &&
        measure(kSelectElbowLeft, kElbowLeftX, L, T, shoulderLeft.x, cy, &elbowLeft) &&
        bigEnough(elbowLeft.x)) {
        measure(kSelectHandLeft, kHandLeftX, L, T, elbowLeft.x, cy, &scratch);
    }
    SilhouettePoint elbowRight;
    if (rightShoulder &&
        measure(kSelectElbowRight, kElbowRightX, shoulderRight.x, T, R, cy, &elbowRight)) {
        measure(kSelectHandRight, kHandRightX, elbowRight.x, T, R, cy, &scratch);
    }
    SilhouettePoint kneeLeft;
    if (measure(kSelectKneeLeft, kKneeLeftX, L, cy, cx, B, &kneeLeft)) {
        measure(kSelectFootLeft, kFootLeftX, L, kneeLeft.y, cx, B, &scratch);
    }
    SilhouettePoint kneeRight;
    if (measure(kSelectKneeRight, kKneeRightX, cx, cy, R, B, &kneeRight)) {
        measure(kSelectFootRight, kFootRightX, cx, kneeRight.y, R, B, &scratch);
    }
    return v;
}

}  // namespace ztr::analysisextras
