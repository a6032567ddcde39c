// The example patches of the graph library.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A sine and a cosine of one count plotted against time, against each other, and as vectors of
// their last fifty values against each other.
void BuildGraphs(ExampleBuilder& builder);

}  // namespace ztr::examples
