#include "man_params_vector.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ztr::analysis {

const char* const kManParamsItemNames[kManParamsItems] = {
    "Area",       "BRectLeft",     "BRectTop",      "BRectRight",     "BRectBottom",
    "BRectWidth", "BRectHeight",   "COG_X",         "COG_Y",          "HeadX",
    "HeadY",      "ShoulderLeftX", "ShoulderLeftY", "ShoulderRightX", "ShoulderRightY",
    "ElbowLeftX", "ElbowLeftY",    "ElbowRightX",   "ElbowRightY",    "HandLeftX",
    "HandLeftY",  "HandRightX",    "HandRightY",    "KneeLeftX",      "KneeLeftY",
    "KneeRightX", "KneeRightY",    "FootLeftX",     "FootLeftY",      "FootRightX",
    "FootRightY",
};

namespace {

bool IsBottomUp(const IplImage& image) {
    return image.origin == IPL_ORIGIN_BL;
}

const unsigned char* RowOf(const IplImage& image, int row) {
    return reinterpret_cast<const unsigned char*>(image.imageData) +
           static_cast<std::ptrdiff_t>(row) * image.widthStep;
}

bool BitAt(const unsigned char* row, int x) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

// Whether the scan and the moments can read the picture: one channel of 8 or 1 bit.
bool Measurable(const IplImage& image) {
    return image.imageData != nullptr && image.nChannels == 1 &&
           (image.depth == IPL_DEPTH_8U || image.depth == IPL_DEPTH_1U);
}

// The sums of v, x·v and y·v over columns [x0, x1) and memory rows [y0, y1), x and y counted in
// the whole picture. 64-bit: a 640 × 480 picture of 255s already passes 2^31 in the first
// moments.
struct Sums {
    std::int64_t m00 = 0;
    std::int64_t m10 = 0;
    std::int64_t m01 = 0;
};

Sums SumsOver(const IplImage& image, int x0, int x1, int y0, int y1) {
    Sums s;
    const bool bits = image.depth == IPL_DEPTH_1U;
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = RowOf(image, y);
        std::int64_t rowSum = 0;
        std::int64_t rowX = 0;
        if (bits) {
            for (int x = x0; x < x1; ++x) {
                if (BitAt(row, x)) {
                    ++rowSum;
                    rowX += x;
                }
            }
        } else {
            // Per-row sums fit 32 bits (at most 2^31 / 255 columns): cheap inner loop.
            std::uint32_t sum = 0;
            std::uint64_t sumX = 0;
            for (int x = x0; x < x1; ++x) {
                const unsigned v = row[x];
                sum += v;
                sumX += static_cast<std::uint64_t>(v) * static_cast<unsigned>(x);
            }
            rowSum = sum;
            rowX = static_cast<std::int64_t>(sumX);
        }
        s.m00 += rowSum;
        s.m10 += rowX;
        s.m01 += rowSum * y;
    }
    return s;
}

// The first and last set column of a row in [0, width); false when none is set.
bool RowExtent(const IplImage& image, const unsigned char* row, int* first, int* last) {
    const int width = image.width;
    if (image.depth == IPL_DEPTH_1U) {
        int x = 0;
        while (x < width && !BitAt(row, x))
            ++x;
        if (x == width)
            return false;
        int y = width - 1;
        while (!BitAt(row, y))
            --y;
        *first = x;
        *last = y;
        return true;
    }
    const unsigned char* end = row + width;
    const unsigned char* found = std::find_if(row, end, [](unsigned char v) { return v != 0; });
    if (found == end)
        return false;
    const unsigned char* back = end - 1;
    while (*back == 0)
        --back;
    *first = static_cast<int>(found - row);
    *last = static_cast<int>(back - row);
    return true;
}

int CountRow(const IplImage& image, const unsigned char* row, int first, int last) {
    int count = 0;
    if (image.depth == IPL_DEPTH_1U) {
        for (int x = first; x <= last; ++x)
            count += BitAt(row, x) ? 1 : 0;
        return count;
    }
    for (int x = first; x <= last; ++x)
        count += row[x] != 0 ? 1 : 0;
    return count;
}

}  // namespace

BoundingScan FindBoundingRect(const IplImage& image) {
    BoundingScan scan{0, image.width, image.height, 0, 0};
    if (!Measurable(image))
        return scan;
    for (int r = 0; r < image.height; ++r) {
        const unsigned char* row = RowOf(image, r);
        int first = 0;
        int last = 0;
        if (!RowExtent(image, row, &first, &last))
            continue;
        scan.count += CountRow(image, row, first, last);
        scan.left = std::min(scan.left, first);
        scan.right = std::max(scan.right, last);
        scan.top = std::min(scan.top, r);
        scan.bottom = std::max(scan.bottom, r);
    }
    if (IsBottomUp(image)) {
        const int top = image.height - scan.bottom;
        scan.bottom = image.height - scan.top;
        scan.top = top;
    }
    return scan;
}

bool CentroidInRect(const IplImage& image, int x1, int y1, int x2, int y2, int* x, int* y) {
    if (!Measurable(image))
        return false;
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    const int firstRow = IsBottomUp(image) ? image.height - y1 - height : y1;
    // The region as the image layer clips a region of interest to the picture.
    const int c0 = std::clamp(x1, 0, image.width);
    const int c1 = std::clamp(x1 + width, 0, image.width);
    const int r0 = std::clamp(firstRow, 0, image.height);
    const int r1 = std::clamp(firstRow + height, 0, image.height);
    if (c0 >= c1 || r0 >= r1)
        return false;
    const Sums s = SumsOver(image, c0, c1, r0, r1);
    // Truncated to 32 bits as the vector holds them; the quotient of the 64-bit sums is taken
    // instead of the quotient of truncated ones, which overflowed on large figures.
    if (s.m00 == 0)
        return false;
    *x = static_cast<int>(s.m10 / s.m00);
    *y = static_cast<int>(s.m01 / s.m00);
    if (IsBottomUp(image))
        *y = image.height - *y;
    return true;
}

ManParamsVector ComputeManParams(const IplImage& image, const ManParamsSelection& selection) {
    ManParamsVector v;
    v.fill(kManParamsInvalid);
    bool rectFound = false;
    if (selection[kSelectArea] || selection[kSelectBRect]) {
        const BoundingScan scan = FindBoundingRect(image);
        if (selection[kSelectArea])
            v[kArea] = scan.count;
        if (selection[kSelectBRect]) {
            v[kBRectLeft] = scan.left;
            v[kBRectTop] = scan.top;
            v[kBRectRight] = scan.right;
            v[kBRectBottom] = scan.bottom;
            rectFound = scan.count != 0;
        }
    }
    bool cogFound = false;
    if (selection[kSelectCog])
        cogFound = CentroidInRect(image, 0, 0, image.width, image.height, &v[kCogX], &v[kCogY]);
    if (!rectFound || !cogFound)
        return v;

    const int L = v[kBRectLeft];
    const int T = v[kBRectTop];
    const int R = v[kBRectRight];
    const int B = v[kBRectBottom];
    const int cx = v[kCogX];
    const int cy = v[kCogY];
    auto point = [&](ManParamsFlag flag, int column, int x1, int y1, int x2, int y2) {
        return selection[flag] && CentroidInRect(image, x1, y1, x2, y2, &v[column], &v[column + 1]);
    };
    auto keep = [&](bool found, int column) {
        if (!found) {
            v[column] = kManParamsInvalid;
            v[column + 1] = kManParamsInvalid;
        }
        return found;
    };
    const bool shoulderLeft =
        keep(point(kSelectShoulderLeft, kShoulderLeftX, L, T, cx, cy), kShoulderLeftX);
    const bool shoulderRight =
        keep(point(kSelectShoulderRight, kShoulderRightX, cx, T, R, cy), kShoulderRightX);
    if (shoulderLeft && shoulderRight)
        keep(point(kSelectHead, kHeadX, v[kShoulderLeftX], T, v[kShoulderRightX],
                   (v[kShoulderLeftY] + v[kShoulderRightY]) / 2),
             kHeadX);
    // Only the left arm has the size rule: an upper-left quarter of 10 square pixels or less
    // gives no elbow and no hand.
    if (shoulderLeft && (v[kShoulderLeftX] - L) * (cy - T) > 10) {
        const bool elbow =
            keep(point(kSelectElbowLeft, kElbowLeftX, L, T, v[kShoulderLeftX], cy), kElbowLeftX);
        if (elbow && (v[kElbowLeftX] - L) * (cy - T) > 10)
            keep(point(kSelectHandLeft, kHandLeftX, L, T, v[kElbowLeftX], cy), kHandLeftX);
    }
    if (shoulderRight) {
        const bool elbow = keep(
            point(kSelectElbowRight, kElbowRightX, v[kShoulderRightX], T, R, cy), kElbowRightX);
        if (elbow)
            keep(point(kSelectHandRight, kHandRightX, v[kElbowRightX], T, R, cy), kHandRightX);
    }
    if (keep(point(kSelectKneeLeft, kKneeLeftX, L, cy, cx, B), kKneeLeftX))
        keep(point(kSelectFootLeft, kFootLeftX, L, v[kKneeLeftY], cx, B), kFootLeftX);
    if (keep(point(kSelectKneeRight, kKneeRightX, cx, cy, R, B), kKneeRightX))
        keep(point(kSelectFootRight, kFootRightX, cx, v[kKneeRightY], R, B), kFootRightX);
    return v;
}

namespace {

// A plain difference, wrapping as the 32-bit sum does when a corner holds the invalid marker.
int Difference(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

}  // namespace

int ManParamsItem(const int* vector, int item) {
    if (item == 5)
        return Difference(vector[kBRectRight], vector[kBRectLeft]);
    if (item == 6)
        return Difference(vector[kBRectBottom], vector[kBRectTop]);
    return item < 5 ? vector[item] : vector[item - 2];
}

bool IsManParamsShape(const ZTR_MATRIX_INIT_DATA& format) {
    return format.bIsFloat == 0 && format.nRow == 1 && format.nCol == kManParamsColumns;
}

}  // namespace ztr::analysis
