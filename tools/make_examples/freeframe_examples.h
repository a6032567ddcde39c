// The example patch of the FreeFrame host.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// The generated test pattern (or the first camera) through the Invert FreeFrame effect into a
// picture window.
void BuildFreeFrame(ExampleBuilder& builder);

}  // namespace ztr::examples
