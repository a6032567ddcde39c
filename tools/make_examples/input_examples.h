// The example patch of the keyboard and mouse blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// The mouse position into a scalar X-Y graph, and the code of every key into a string display
// and the message log.
void BuildInput(ExampleBuilder& builder);

}  // namespace ztr::examples
