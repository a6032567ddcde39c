// The colour tracking and the integrators example patches.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

void BuildTracking(ExampleBuilder& b);
void BuildIntegrators(ExampleBuilder& b);

}  // namespace ztr::examples
