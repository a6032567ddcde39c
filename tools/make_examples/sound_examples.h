// The example patches of the sound blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine recorded into sine.wav for three seconds, then Zontara quits by itself.
void BuildSine(ExampleBuilder& builder);

// A 1 kHz sine measured: its RMS volume and the width of a sample a second to the message log,
// every 441st sample into samples.txt.
void BuildAnalysis(ExampleBuilder& builder);

}  // namespace ztr::examples
