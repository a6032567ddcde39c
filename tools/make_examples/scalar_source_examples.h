// The example patch of the scalar sources of the extra math library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A sine through a threshold crossing, counted into the message log, and a random die beside it.
void BuildWaves(ExampleBuilder& b);

}  // namespace ztr::examples
