// The example patches of the sound blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine recorded into sine.wav for three seconds, then Zontara quits by itself.
void BuildSine(ExampleBuilder& builder);
// tune.flac (or any sound file renamed so) decoded into decoded.wav, then Zontara quits by itself.
void BuildAudioFile(ExampleBuilder& builder);

}  // namespace ztr::examples
