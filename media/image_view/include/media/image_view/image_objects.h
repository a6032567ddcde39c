// The image objects behind a display's buffers: made through the object system, given their
// format through the record's byte form, and given back with their picture forgotten. A display
// only ever reaches a picture through these, so a buffer and its picture pointer never disagree.
#pragma once

#include "platform/ipl.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/datatypes/imaging.h"

namespace ztr::imageview {

// A new, not yet initialised image object; NULL when none can be made.
IDTImage* NewImageObject();
using ::IplOf;
// Gives the object the format. Init makes a new picture, so *ipl is fetched again: NULL (and
// false) when the format was refused.
bool InitImage(IDTImage* image, const ZTR_IMAGE_INIT_DATA& format, IplImage** ipl);
// Done and Release of the object, when there is one; both pointers are NULL afterwards.
void ReleaseImage(IDTImage*& image, IplImage*& ipl);
// A new object of the format in *image and its picture in *ipl: NULL when made, otherwise
// `notCreated` or `notInitialized` (an object that could not take the format stays in *image,
// for the caller's ReleaseImage).
const char* MakeBuffer(const ZTR_IMAGE_INIT_DATA& format, IDTImage** image, IplImage** ipl,
                       const char* notCreated, const char* notInitialized);

}  // namespace ztr::imageview
