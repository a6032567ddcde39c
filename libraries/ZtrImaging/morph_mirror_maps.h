// The displacement fields of the morph mirror: for every destination pixel, the source coordinate
// it is sampled from, as a pair of one-channel float images (x map, y map) of the image's size.
#pragma once

#include <array>
#include <memory>

#include "platform/ipl.h"

namespace ztr::imaging {

struct CIplImageDeleter {
    void operator()(IplImage* image) const { iplDeallocate(image, IPL_IMAGE_ALL); }
};
using CIplImageOwner = std::unique_ptr<IplImage, CIplImageDeleter>;

struct CMapPair {
    CIplImageOwner x;
    CIplImageOwner y;
};

// The weights of one blend, as the block's parameters give them.
struct CMirrorWeights {
    double neutral = 1.0;
    double fishEye = 0.0;
    double vortex = 0.0;
    double diablo = 0.0;

    bool operator==(const CMirrorWeights&) const = default;
};

class CMirrorMaps {
public:
    enum Pair { kNeutral, kFishEye, kVortex, kDiablo, kBlend, kPairCount };

    // Makes the five pairs for a width x height image and fills the four mirrors; false, with
    // nothing kept, when an image cannot be made.
    bool Build(int width, int height);
    void Release();
    bool Built() const { return m_pairs[kBlend].x != nullptr; }

    // The blend of the four mirrors into the blend pair.
    void Blend(const CMirrorWeights& weights);

    IplImage* X(Pair pair) const { return m_pairs[pair].x.get(); }
    IplImage* Y(Pair pair) const { return m_pairs[pair].y.get(); }

private:
    void FillMirrors(int width, int height);

    std::array<CMapPair, kPairCount> m_pairs;
};

}  // namespace ztr::imaging
