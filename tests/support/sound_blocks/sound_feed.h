// A block of a sound library on the fake host with sound buffers on its inputs: the test fills
// the input channels, runs a pass and reads the channels the output published.
#pragma once

#include <vector>

#include "generic_host.h"
#include "zontara/datatypes/sound.h"

namespace soundtest {

// The datatype object as its sound-buffer interface (the object stays its owner's).
IDTSoundBuffer* AsSoundBuffer(IZontaraDatatype* object);

class SoundFeed {
public:
    explicit SoundFeed(REFCLSID clsid) : host(clsid) {}

    // Input ID gets a buffer of the format, all zero.
    IDTSoundBuffer* SetInput(int ID, DWORD channels, DWORD samples, DWORD frequency);
    // Input ID's channel takes the samples (as many as fit).
    void Fill(int ID, DWORD channel, const std::vector<float>& samples);
    // Channel `channel` of output 0's latest publication (empty without one); samples per channel
    // from the output's init data.
    std::vector<float> Published(DWORD channel, int ID = 0);
    int Publications(int ID = 0);

    gentest::GenericHost host;
};

}  // namespace soundtest
