// The example patch of the extra math library's scalar blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A count through a running sum to the message log, and through a threshold, a shift and a
// rescaling that let only its first four values through.
void BuildScalars(ExampleBuilder& b);

}  // namespace ztr::examples
