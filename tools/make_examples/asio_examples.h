// The example patches of the ASIO blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine played through the JACK driver.
void BuildAsio(ExampleBuilder& builder);

}  // namespace ztr::examples
