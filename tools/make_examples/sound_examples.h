// The example patches of the sound blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine recorded into sine.wav for three seconds, then Zontara quits by itself.
void BuildSine(ExampleBuilder& builder);

// The tone played into the loopback device, recorded back by FixedBufferWaveInput into
// loopback.wav and played on by FixedBufferWaveOutput to the null device, for three seconds.
void BuildLoopback(ExampleBuilder& builder);

// The tone played into the loopback device by DSoundOutput and recorded back by DSoundInput into
// directsound.wav, for three seconds.
void BuildDirectSound(ExampleBuilder& builder);

}  // namespace ztr::examples
