// The example patches of the sound blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine recorded into sine.wav for three seconds, then Zontara quits by itself.
void BuildSine(ExampleBuilder& builder);
// The 440 Hz sine squared by a sound BinaryOp and centred by a UnaryOp: an 880 Hz tone recorded
// into doubled.wav for three seconds, then Zontara quits by itself.
void BuildDoubled(ExampleBuilder& builder);
// The same sine through the audio tools' low-pass filter into lowpass.wav, then Zontara quits.
void BuildLowPass(ExampleBuilder& builder);

// The tone played into the loopback device, recorded back by FixedBufferWaveInput into
// loopback.wav and played on by FixedBufferWaveOutput to the null device, for three seconds.
void BuildLoopback(ExampleBuilder& builder);

// A 1 kHz sine measured: its RMS volume and the width of a sample a second to the message log,
// every 441st sample into samples.txt.
void BuildAnalysis(ExampleBuilder& builder);
// tune.flac (or any sound file renamed so) decoded into decoded.wav, then Zontara quits by itself.
void BuildAudioFile(ExampleBuilder& builder);
// The tone played into the loopback device by DSoundOutput and recorded back by DSoundInput into
// directsound.wav, for three seconds.
void BuildDirectSound(ExampleBuilder& builder);

}  // namespace ztr::examples
