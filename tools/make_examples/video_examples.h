// The example patches of the video sources library.
#pragma once

#include "platform/types.h"

class CBlockView;

namespace ztr::examples {

class ExampleBuilder;

// The first capture device listed (cameras come before the test pattern) grabbed as RGB24 at the
// size given, 25 frames a second, labelled "camera". It asks for no TV standard ("Digital
// Sensor"), so that a capture card keeps the one it is set to.
CBlockView* Camera(ExampleBuilder& builder, POINT centre, int width, int height);

// The first capture device (the machine's default camera, or the generated test pattern when the
// machine has none) grabbed at 320 x 240 and 25 frames a second into an image window.
void BuildVideo(ExampleBuilder& builder);

// The first capture device at 1280 x 720 (the size a webcam gives only compressed) into an image
// window, with the patch's note on picking a real camera, card or camcorder.
void BuildCamera(ExampleBuilder& builder);

}  // namespace ztr::examples
