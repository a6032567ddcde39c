// The example patches of the math block library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A count through a formula and an arithmetic block, printed to the message log.
void BuildMathFormula(ExampleBuilder& builder);
// A count made into a wave by a formula, plotted in a graph display window.
void BuildMathGraph(ExampleBuilder& builder);

}  // namespace ztr::examples
