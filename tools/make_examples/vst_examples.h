// The example patch of the VST host block.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz sine through the StereoGain test plug-in at half level, recorded into vst_gain.wav
// (16-bit stereo) for three seconds, then Zontara quits by itself.
void BuildVstGain(ExampleBuilder& builder);

}  // namespace ztr::examples
