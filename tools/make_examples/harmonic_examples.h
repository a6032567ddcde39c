// The example patch of the harmonic engine and the audio cues.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 220.5 Hz sine analysed into partials, resynthesised to the null sound device and its
// partials recorded into harmonic.mvk2; its pitch written to the message log, its pitch and
// energies plotted, and the note cues of its harmonic against its residual energy.
void BuildHarmonic(ExampleBuilder& builder);

}  // namespace ztr::examples
