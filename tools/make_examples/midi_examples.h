// The example patches of the MIDI blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// tune.mid (in the patch's folder) read in 40 ms buffers and played in time; its Note On messages
// go to the MIDI loopback port and their note numbers to the message bar, in a loop.
void BuildMidiFile(ExampleBuilder& builder);

}  // namespace ztr::examples
