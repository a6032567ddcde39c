// The example patch of the click displays.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A generated colour frame shown in a click display, whose rectangle drives a drawing block that
// outlines it on a copy of the frame shown in a second click display.
void BuildClickDisplay(ExampleBuilder& builder);

}  // namespace ztr::examples
