// The example patches of the imaging-extras library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A gray frame and a diamond (a second frame turned by 45 degrees) added, the sum turned, cut in
// two at a point, and its part converted to a matrix shown in a matrix display.
void BuildImagingExtras(ExampleBuilder& builder);

}  // namespace ztr::examples
