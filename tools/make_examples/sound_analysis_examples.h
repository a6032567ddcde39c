// The example patches of the sound-analysis blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A 440 Hz tone beside a sound file (sweep.wav) in one spectrum: the tone's centroid and pitch
// written to the message log, the file's plotted and its spectrogram in the spectrum viewer.
void BuildSpectrum(ExampleBuilder& builder);

}  // namespace ztr::examples
