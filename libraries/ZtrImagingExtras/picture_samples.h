// Pictures of more than 8 bits a channel (16-bit grey and colour, floating-point grey and colour)
// brought to the 8-bit grey or blue-green-red bitmap that the image outputs take. Scaled, so that
// the whole range of the file's samples spans the whole 8-bit range: 16-bit samples by
// 255 / 65535 rounded, floating-point ones (0 black, 1 white) clamped to [0, 1] and then scaled.
// Only for files whose FreeImage header is included: called under the picture-library lock.
#pragma once

#include <FreeImage.h>

namespace ztr::extras {

// Whether pictures of this sample type are taken (FIT_BITMAP always).
bool IsConvertibleSampleType(FREE_IMAGE_TYPE type);
// What the type's samples are, for a message ("32-bit signed integer").
const char* SampleTypeName(FREE_IMAGE_TYPE type);
// A new 8-bit (grey types) or 24-bit (colour types) bitmap of `bitmap`, whose type is convertible
// and not FIT_BITMAP; NULL when it cannot be made.
FIBITMAP* ConvertTo8BitsAChannel(FIBITMAP* bitmap);

}  // namespace ztr::extras
