// The example patches of the math block library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// Matrices from constant sources through the product and an offset, summed to the message log
// and logged to a file.
void BuildMatrices(ExampleBuilder& b);

// A count through a running sum to the message log, and through a threshold, a shift and a
// rescaling that let only its first four values through.
void BuildScalars(ExampleBuilder& b);

// Points made of a count and its square, their distance, their joining and splitting, and a pair
// composed on a scheduler of its own, to the message log.
void BuildVectors(ExampleBuilder& b);

}  // namespace ztr::examples
