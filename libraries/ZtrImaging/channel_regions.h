// The channel regions of the blocks that move single channels (ColorModel's channel swap,
// ComposeChannels, ExtractChannel): regions of interest over a whole image whose channel number
// selects one channel, so that one image copy moves one channel. They are made once in Init for
// the image's size and put on an image only for the time of a copy, while the image's own region
// and mask are out of force (CIplRoiGuard).
#pragma once

#include <array>

#include "platform/ipl.h"

namespace ztr::imaging {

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

}  // namespace ztr::imaging
