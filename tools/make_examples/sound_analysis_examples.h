// The example patches of the sound-analysis blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz tone's spectrum: its centroid and its pitch written to the message log.
void BuildSpectrum(ExampleBuilder& builder);

}  // namespace ztr::examples
