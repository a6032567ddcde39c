// The example patches of the basic imaging library, both fed by the generated test pattern of the
// video sources library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// The test pattern made grey and thresholded twice, once as it is and once five frames late; the
// background subtraction of the two shows the strip the pattern's edges swept over in between.
void BuildImagingBasics(ExampleBuilder& builder);

// The test pattern zoomed to a power-of-two size, median filtered, taken through a forward and an
// inverse Fourier transform and bent by the morph mirror's fish-eye into a window.
void BuildImagingFilters(ExampleBuilder& builder);

}  // namespace ztr::examples
