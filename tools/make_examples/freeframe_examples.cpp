#include "freeframe_examples.h"

#include "example_builder.h"
#include "freeframe_names.h"
#include "imaging_ids.h"
#include "video_examples.h"

namespace ztr::examples {

namespace {

constexpr int kDisableEffect = 0;  // Invert has no parameter of its own: "Disable effect" is 0

}  // namespace

void BuildFreeFrame(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 640, 60},
            "FreeFrame: the first capture device (the generated test pattern when there is no "
            "camera) at 320 x 240, 25 frames a second, through the Invert FreeFrame effect "
            "(every colour c becomes 255 - c) into a picture window. Invert is the plug-in the "
            "build puts in the FreeFramePlugins folder; tick its \"Disable effect\" to compare.");
    CBlockView* pGrabber = Camera(b, POINT{60, 100}, 320, 240);
    const CLSID invert = freeframe::ComponentClsid(freeframe::kRootCategory, "Invert");
    CBlockView* pInvert =
        b.Block(invert, "Invert", POINT{240, 100}, {{kDisableEffect, CParamValue(0)}});
    CBlockView* pDisplay = b.Block(CLSID_RectRegionDisplay, "inverted", POINT{420, 100});
    b.Link(pGrabber, 0, pInvert, 0);
    b.Link(pInvert, 0, pDisplay, 0);
}

}  // namespace ztr::examples
