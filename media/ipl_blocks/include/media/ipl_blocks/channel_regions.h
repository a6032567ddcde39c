// The channel regions of whatever moves single channels (the imaging blocks that swap, compose and
// extract channels, the displays that swap red and blue): regions of interest over a whole image
// whose channel number selects one channel, so that one image copy moves one channel. They are made
// once for the image's size and put on an image only for the time of a copy, while the image's own
// region and mask are out of force (CIplRoiGuard).
#pragma once

#include <array>

#include "media/ipl.h"
#include "media/ipl_blocks/ipl_error_check.h"
#include "platform/ipl.h"

namespace ztr::iplblocks {

template <int N>
class CChannelRegions {
public:
    CChannelRegions() = default;
    ~CChannelRegions() { Delete(); }
    CChannelRegions(const CChannelRegions&) = delete;
    CChannelRegions& operator=(const CChannelRegions&) = delete;

    // Region k selects channel `firstChannel` + k over width x height from (0, 0); any made before
    // are deleted first. False when one of them could not be made (those made are kept until
    // Delete).
    bool Create(int width, int height, int firstChannel = 1) {
        Delete();
        bool all = true;
        for (int k = 0; k < N; ++k) {
            m_regions[k] = iplCreateROI(firstChannel + k, 0, 0, width, height);
            all = all && m_regions[k] != nullptr;
        }
        return all;
    }

    void Delete() {
        for (IplROI*& region : m_regions) {
            if (region != nullptr)
                iplDeleteROI(region);
            region = nullptr;
        }
    }

    // NULL before Create and after Delete.
    IplROI* operator[](int k) const { return m_regions[k]; }

private:
    std::array<IplROI*, N> m_regions{};
};

// Channels 1, 2, 3 of `from` into channels 3, 2, 1 of `to`: an RGB picture as blue-green-red or
// back. Both images have the size the regions were made for.
inline void SwapRedAndBlue(const CChannelRegions<3>& channels, IplImage* from, IplImage* to) {
    CIplRoiGuard fromGuard(from);
    CIplRoiGuard toGuard(to);
    for (int k = 0; k < 3; ++k) {
        from->roi = channels[k];
        to->roi = channels[2 - k];
        iplCopy(from, to);
    }
}

}  // namespace ztr::iplblocks
