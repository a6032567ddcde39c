// The example patch of the picture files and the image display.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// picture.png, beside the patch, read by a PictureRead, shown as it is in one display and, through
// a threshold, in black and white in a second one.
void BuildPictures(ExampleBuilder& builder);

}  // namespace ztr::examples
