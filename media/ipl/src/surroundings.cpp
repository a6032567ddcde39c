#include "surroundings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ztr::ipl {
namespace {

// One axis of the grown region: what is read from the image, and what is made beyond it.
struct Span {
    int first = 0;   // first image row or column read
    int last = 0;    // one past the last one read
    int before = 0;  // made before `first`
    int after = 0;   // made after `last`
    int wanted = 0;  // where the grown region starts among the read and made ones
    int length = 0;  // how long it is there
    int start = 0;   // where the region itself starts in the grown region
};

Span SpanOf(int start, int length, int low, int high, int size, int border) {
    // A neighbourhood of any int size may be asked for: beyond what an int holds, refuse it.
    const std::int64_t first = std::int64_t{start} - low;
    const std::int64_t last = std::int64_t{start} + length + high;
    constexpr std::int64_t kFarthest = std::numeric_limits<int>::max() / 2;
    if (first < -kFarthest || last > kFarthest)
        CV_Error(cv::Error::StsOutOfRange, "the neighbourhood reaches too far");
    const int wantFirst = static_cast<int>(first);
    const int wantLast = static_cast<int>(last);
    Span s;
    if (border == cv::BORDER_WRAP && (wantFirst < 0 || wantLast > size)) {
        // A wrap brings in the far side of the image: read it all and let the border repeat it.
        s.first = 0;
        s.last = size;
    } else {
        s.first = std::clamp(wantFirst, 0, size);
        s.last = std::clamp(wantLast, s.first, size);
    }
    if (border != kImageEdge) {
        s.before = std::max(0, s.first - wantFirst);
        s.after = std::max(0, wantLast - s.last);
    }
    const int madeFirst = s.first - s.before;
    const int grownFirst = std::max(wantFirst, madeFirst);
    const int grownLast = std::min(wantLast, s.last + s.after);
    s.wanted = grownFirst - madeFirst;
    s.length = grownLast - grownFirst;
    s.start = start - grownFirst;
    return s;
}

}  // namespace

Reach ReachOf(cv::Size size, cv::Point anchor) {
    return Reach{anchor.x, anchor.y, size.width - 1 - anchor.x, size.height - 1 - anchor.y};
}

Reach ReachOf(int around) {
    return Reach{around, around, around, around};
}

Surroundings Surround(const Operand& from, const Reach& reach, int border) {
    const Region& r = from.region();
    const IplImage& image = from.image();
    const Span x = SpanOf(r.x, r.width, reach.left, reach.right, image.width, border);
    const Span y = SpanOf(r.y, r.height, reach.top, reach.bottom, image.height, border);
    const Region read{x.first,          y.first,        x.last - x.first,
                      y.last - y.first, r.firstChannel, r.channels};
    cv::Mat values = from.WithRegion(read).Gather(read.width, read.height);
    if (x.before > 0 || x.after > 0 || y.before > 0 || y.after > 0) {
        cv::Mat made;
        cv::copyMakeBorder(values, made, y.before, y.after, x.before, x.after,
                           border | cv::BORDER_ISOLATED, cv::Scalar::all(0));
        values = made;
    }
    return Surroundings{values(cv::Rect(x.wanted, y.wanted, x.length, y.length)),
                        cv::Rect(x.start, y.start, r.width, r.height)};
}

int WideDepthOf(int cvDepth) {
    switch (cvDepth) {
        case CV_8S:
            return CV_32F;
        case CV_32S:
            return CV_64F;
        default:
            return cvDepth;
    }
}

bool NeedsWidening(int cvDepth) {
    return WideDepthOf(cvDepth) != cvDepth;
}

cv::Mat Widened(const cv::Mat& values) {
    if (!NeedsWidening(values.depth()))
        return values;
    cv::Mat wide;
    values.convertTo(wide, WideDepthOf(values.depth()));
    return wide;
}

}  // namespace ztr::ipl
