#include "asio_examples.h"

#include "asio_clsids.h"
#include "example_builder.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;    // Generator "Waveform Type"
constexpr int kSinusoidal = 1;  //   its "Sinusoidal" choice
constexpr int kFrequency = 5;   //   and its first value, the frequency in Hz

}  // namespace

void BuildAsio(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "JACK tone: a 440 Hz sine at 44100 Hz played by ASIOOutput through the JACK driver, "
            "on the first output port of the client \"Zontara\".");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pOutput = b.Block(CLSID_ASIOOutput, "to JACK", POINT{260, 100});
    b.Link(pTone, 0, pOutput, 0);
    b.Label(RECT{20, 170, 620, 240},
            "Needs a running JACK (or PipeWire-JACK) server at 44100 Hz; the driver connects its "
            "ports to the server's playback ports. The ASIODevice parameter chooses the driver.");
}

}  // namespace ztr::examples
