#include "video_examples.h"

#include "example_builder.h"
#include "imaging_ids.h"
#include "video_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the FrameGrabber.
constexpr int kDevice = 0;
constexpr int kType = 3;  //   "RGB24" is 0
constexpr int kWidth = 4;
constexpr int kHeight = 5;
constexpr int kFps = 6;
constexpr int kSignalType = 7;  //   "Digital Sensor" is 0

}  // namespace

CBlockView* Camera(ExampleBuilder& b, POINT centre, int width, int height) {
    return b.Block(CLSID_FrameGrabber, "camera", centre,
                   {{kDevice, CParamValue(0)},
                    {kType, CParamValue(0)},
                    {kWidth, CParamValue(width)},
                    {kHeight, CParamValue(height)},
                    {kFps, CParamValue(25.0)},
                    {kSignalType, CParamValue(0)}});
}

void BuildVideo(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Video: the first capture device (the default camera, or the generated test pattern "
            "with its frame counter when there is no camera) grabbed at 320 x 240, 25 frames a "
            "second, and shown in a window. Pick another device in the grabber's Device list.");
    CBlockView* pGrabber = Camera(b, POINT{60, 100}, 320, 240);
    CBlockView* pDisplay = b.Block(CLSID_RectRegionDisplay, "picture", POINT{240, 100});
    b.Link(pGrabber, 0, pDisplay, 0);
}

void BuildCamera(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 130},
            "Camera: the first capture device grabbed at 1280 x 720, 25 frames a second, into a "
            "window. Without a camera that is the generated test pattern. To pick a real camera, "
            "unlock the patch and open the grabber's parameters: choose it in the Device list "
            "(cameras come first, then the test pattern), then Capture Properties lists the sizes "
            "it offers; a webcam's larger sizes come compressed (MJPEG, H.264) and are decoded. "
            "A capture card keeps its own TV standard until you pick another in Signal Type. A "
            "DV camcorder on FireWire goes through a DVCamInput block instead.");
    CBlockView* pGrabber = Camera(b, POINT{60, 160}, 1280, 720);
    CBlockView* pDisplay = b.Block(CLSID_RectRegionDisplay, "camera picture", POINT{240, 160});
    b.Link(pGrabber, 0, pDisplay, 0);
}

}  // namespace ztr::examples
