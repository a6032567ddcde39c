#include "zontara/app/editor/block_layout.h"

#include <algorithm>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kIconSize = 32;
constexpr int kPinLength = 12;
constexpr int kPinDepth = 6;
constexpr int kPinSpacing = 20;

RECT CentredIn(int nWidth, int nHeight, int w, int h) {
    const int x = (nWidth - w) / 2;
    const int y = (nHeight - h) / 2;
    return RECT{x, y, x + w, y + h};
}

bool IsEmpty(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// As the system's rectangle union: an empty rectangle adds nothing.
RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a))
        return IsEmpty(b) ? RECT{} : b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Pins spread evenly down one side, with equal gaps above, between and below them.
void AddSidePins(std::vector<RECT>& pins, int nPins, int nHeight, int nLeft) {
    const int step = (nHeight - nPins * kPinLength) / (nPins + 1);
    for (int k = 0; k < nPins; ++k) {
        const int y = step + k * (step + kPinLength);
        pins.push_back(RECT{nLeft, y, nLeft + kPinDepth, y + kPinLength});
    }
}

}  // namespace

BlockLayout ComputeBlockLayout(const BlockLayoutInput& in) {
    int w = 52;
    int h = 44;
    if (!in.bHasIcons) {
        w = in.nLabelWidth + 20;
        h = in.nLabelHeight + 12;
    }
    if (in.bOwnerDrawn) {
        w = std::max(w, in.nOwnerRectWidth + 20);
        h = std::max(h, in.nOwnerRectHeight + 12);
    }
    w = std::max(w, in.nExported * kPinSpacing + 8);
    h = std::max(h, std::max(in.nInputs, in.nOutputs) * kPinSpacing + 8);

    BlockLayout out;
    out.body = RECT{0, 0, w, h};
    out.bounds = out.body;
    if (in.nOutputs > 0)
        out.bounds.right += kPinDepth;

    out.pins.reserve(static_cast<size_t>(std::max(0, in.nInputs)) +
                     static_cast<size_t>(std::max(0, in.nOutputs)) +
                     static_cast<size_t>(std::max(0, in.nExported)));
    AddSidePins(out.pins, in.nInputs, h, 0);
    AddSidePins(out.pins, in.nOutputs, h, w - 1);
    for (int k = 0; k < in.nExported; ++k)
        out.pins.push_back(RECT{8 + kPinSpacing * k, 0, 20 + kPinSpacing * k, 5});

    out.icon = in.bHasIcons ? CentredIn(w, h, kIconSize, kIconSize)
                            : CentredIn(w, h, in.nLabelWidth, in.nLabelHeight);
    out.paint = in.bOwnerDrawn
                    ? Union(CentredIn(w, h, in.nOwnerRectWidth, in.nOwnerRectHeight), out.icon)
                    : out.icon;
    return out;
}
