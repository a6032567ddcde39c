// The example patch of the video sources library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// The first capture device (the machine's default camera, or the generated test pattern when the
// machine has none) grabbed at 320 x 240 and 25 frames a second into an image window.
void BuildVideo(ExampleBuilder& builder);

}  // namespace ztr::examples
