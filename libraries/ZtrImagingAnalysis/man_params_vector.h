// The silhouette parameter vector: an integer matrix of 1 row by 29 columns through which the
// silhouette blocks talk (area, bounding box, centre of gravity and eleven body points of a
// segmented figure), its invalid marker, the writer's measurement and the readers' 31-item view.
#pragma once

#include <array>
#include <climits>

#include "platform/ipl.h"
#include "zontara/datatypes/math.h"

namespace ztr::analysis {

inline constexpr int kManParamsColumns = 29;
inline constexpr int kManParamsInvalid = INT_MIN;
inline constexpr int kManParamsFlags = 14;
inline constexpr int kManParamsItems = 31;

// The columns of the vector.
enum ManParamsColumn {
    kArea = 0,
    kBRectLeft,
    kBRectTop,
    kBRectRight,
    kBRectBottom,
    kCogX,
    kCogY,
    kHeadX,
    kHeadY,
    kShoulderLeftX,
    kShoulderLeftY,
    kShoulderRightX,
    kShoulderRightY,
    kElbowLeftX,
    kElbowLeftY,
    kElbowRightX,
    kElbowRightY,
    kHandLeftX,
    kHandLeftY,
    kHandRightX,
    kHandRightY,
    kKneeLeftX,
    kKneeLeftY,
    kKneeRightX,
    kKneeRightY,
    kFootLeftX,
    kFootLeftY,
    kFootRightX,
    kFootRightY,
};

// The selection flags of a writer, in their stored order.
enum ManParamsFlag {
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

using ManParamsVector = std::array<int, kManParamsColumns>;
using ManParamsSelection = std::array<bool, kManParamsFlags>;

inline constexpr ManParamsSelection kSelectAll = {true, true, true, true, true, true, true,
                                                  true, true, true, true, true, true, true};

// The reader view's item names, in item order ("Area" ... "FootRightY").
extern const char* const kManParamsItemNames[kManParamsItems];

// The pixel count and bounding rectangle of the set pixels of a one-channel 8-bit or 1-bit
// picture, over its whole buffer; for any other picture count 0 and the rectangle (W, H, 0, 0).
// A bottom-up picture's top and bottom are given as H minus the memory rows.
struct BoundingScan {
    int count = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
BoundingScan FindBoundingRect(const IplImage& image);

// The centre of gravity of the region starting at (x1, y1), |x2 - x1| wide and |y2 - y1| high in
// picture coordinates (the right column and bottom row excluded); false when the region weighs
// nothing. Moments in 64 bits, of the pixels' values (bits for 1-bit pictures).
bool CentroidInRect(const IplImage& image, int x1, int y1, int x2, int y2, int* x, int* y);

// The writer's measurement of a picture under the selection flags.
ManParamsVector ComputeManParams(const IplImage& image, const ManParamsSelection& selection);

// The value of reader item `item` (0 to 30) of a vector.
int ManParamsItem(const int* vector, int item);

// Whether a matrix format is the vector's: integer, 1 row, 29 columns.
bool IsManParamsShape(const ZTR_MATRIX_INIT_DATA& format);

// "Incorrect analysis vector in input.\n"
inline constexpr const char* kIncorrectVector = "Incorrect analysis vector in input.\n";

}  // namespace ztr::analysis
