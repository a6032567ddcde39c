// The example patch of the image analysis library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// The first capture device (the generated test pattern on a machine without a camera) made grey
// and thresholded into a moving silhouette, whose bounding box is drawn over the picture in a
// window, whose area is shown, and whose moving edge a point follows by optical flow.
void BuildImagingAnalysis(ExampleBuilder& builder);

}  // namespace ztr::examples
