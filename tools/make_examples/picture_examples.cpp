#include "picture_examples.h"

#include <string>

#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kFileName = 0;   // PictureRead
constexpr int kThreshold = 0;  // Threshold

}  // namespace

void BuildPictures(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Pictures: a PictureRead reads picture.png from the patch's folder once the patch "
            "starts; one Display shows it as it is, a second one after a Threshold at 127, each "
            "channel black or full. Right-click a display for its zoom and caption; closing one "
            "deactivates its block, and activating the block shows it again.");
    CBlockView* pPicture = b.Block(CLSID_ImagingExtrasPictureRead, "picture.png", POINT{60, 180},
                                   {{kFileName, CParamValue(std::string("picture.png"))}});
    CBlockView* pShown = b.Block(CLSID_ImagingExtrasDisplay, "the picture", POINT{240, 110});
    CBlockView* pThreshold = b.Block(CLSID_Threshold, "threshold 127", POINT{240, 240},
                                     {{kThreshold, CParamValue(127)}});
    CBlockView* pBlackWhite = b.Block(CLSID_ImagingExtrasDisplay, "thresholded", POINT{420, 240});
    b.Link(pPicture, 0, pShown, 0);
    b.Link(pPicture, 0, pThreshold, 0);
    b.Link(pThreshold, 0, pBlackWhite, 0);
}

}  // namespace ztr::examples
