// The example patches of the math block library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// Matrices from constant sources through the product, an offset and a sum to the message log.
void BuildMatrices(ExampleBuilder& b);

}  // namespace ztr::examples
