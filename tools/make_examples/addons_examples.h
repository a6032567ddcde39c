// The example patch of the add-ons library's image blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A grey frame with a turning ellipse and a rectangle drawn on it, smeared by a motion blur, shown
// in a click display, and its grey-level histogram in a matrix display.
void BuildAddOns(ExampleBuilder& builder);

}  // namespace ztr::examples
