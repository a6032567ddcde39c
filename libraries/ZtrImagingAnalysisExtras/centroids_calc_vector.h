// The silhouette vector as CentroidsCalc measures it: a one-channel 8-bit or 1-bit picture of a
// figure (non-zero pixels) on a zero background, turned into 29 integers (area, bounding box,
// centre of gravity, head, shoulders, elbows, hands, knees and feet) under fourteen flags.
#pragma once

#include <array>
#include <climits>

#include "platform/ipl.h"

namespace ztr::analysisextras {

inline constexpr int kSilhouetteColumns = 29;
inline constexpr int kSilhouetteFlags = 14;
inline constexpr int kSilhouetteInvalid = INT_MIN;

// The selection flags, in their stored order.
enum SilhouetteFlag {
    kSelectArea = 0,
    kSelectBRect,
    kSelectCog,
    kSelectHead,
    kSelectShoulderLeft,
    kSelectShoulderRight,
    kSelectElbowLeft,
    kSelectElbowRight,
    kSelectHandLeft,
    kSelectHandRight,
    kSelectKneeLeft,
    kSelectKneeRight,
    kSelectFootLeft,
    kSelectFootRight,
};

using SilhouetteVector = std::array<int, kSilhouetteColumns>;
using SilhouetteSelection = std::array<bool, kSilhouetteFlags>;

// The picture as the block's Check saw it: the height and flip of its producer's format, which
// place the regions and turn their rows; roi is the block's own record, lent to the picture for
// each region.
struct SilhouettePicture {
    IplImage* image = nullptr;
    IplROI* roi = nullptr;
    int height = 0;
    bool flipped = false;
};

// The set pixels' count and bounding box over the whole buffer; the count is 0 unless the box
// has some width and some height.
struct SilhouetteBox {
    int count = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
SilhouetteBox FindSilhouetteBox(const IplImage& image);

// The centre of mass of the region from (x1, y1), |x2 - x1| wide and |y2 - y1| high.
struct SilhouettePoint {
    bool written = false;  // x and y hold a value (the region had a size)
    bool found = false;    // the point is there for the points that depend on it
    int x = 0;
    int y = 0;
};
SilhouettePoint CentroidInRect(const SilhouettePicture& picture, int x1, int y1, int x2, int y2);

// The 29 values of one execution. The picture's region of interest is the block's record during
// the measurement; the caller gives the picture's own back.
SilhouetteVector MeasureSilhouette(const SilhouettePicture& picture,
                                   const SilhouetteSelection& selection);

}  // namespace ztr::analysisextras
