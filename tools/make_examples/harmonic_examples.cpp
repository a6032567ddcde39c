#include "harmonic_examples.h"

#include <string>

#include "audio_cues_clsids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "math_ids.h"
#include "morvik_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;        // Generator "Waveform Type"
constexpr int kSinusoidal = 1;      //   its "Sinusoidal" choice
constexpr int kFrequency = 5;       //   and its first value, the frequency in Hz
constexpr int kDevice = 0;          // WaveOutput
constexpr int kNullDevice = 0;      //   the null device
constexpr int kRightChannel = 4;    // WaveOutput "Right channel index"
constexpr int kFftSize = 0;         // MorvikAnSynWri, MorVikCues1 "FFT buffer size"
constexpr int kFft8192 = 6;         //   its "8192" choice
constexpr int kPartials = 2;        // MorvikAnSynWri "N. of Partials"
constexpr int kMvkFile = 3;         // MorvikAnSynWri "Mvk File"
constexpr int kFromIntBase = 2;     // FromScalar
constexpr int kPrefix = 0;          // Concatenate
constexpr int kPostfix = 1;         //
constexpr int kGraphMin = 1;        // GraphDisplay "Min"
constexpr int kGraphMax = 2;        //   "Max"
constexpr int kGraphAutoRange = 3;  // GraphDisplay "AutoRange"

// The ranges put each steady value well inside its window: the pitch (220.5 Hz) halfway up, the
// sine's harmonic energy (about 1.1e12) a little above, and the detection flag (0 for the sine,
// 1 through a note whose onset was reported) a third or two thirds up, clear of the window's
// edges. The flag is an integer, and a graph of integers takes its range in whole numbers.
CBlockView* Graph(ExampleBuilder& b, const std::string& label, double min, double max,
                  bool autoRange, POINT at) {
    return b.Block(CLSID_GraphDisplay, label, at,
                   {{kGraphMin, CParamValue(min)},
                    {kGraphMax, CParamValue(max)},
                    {kGraphAutoRange, CParamValue(autoRange ? 1 : 0)}});
}

}  // namespace

void BuildHarmonic(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 75},
            "Harmonic: a Generator makes a 220.5 Hz sine, 1764 samples at a time at 44100 Hz. "
            "MorvikAnSynWri analyses it into 20 partials over 8192 points, resynthesises it to "
            "the null sound device and records the partials into harmonic.mvk2 (a MorvikPlay "
            "block plays such a file); MorVikCues1 measures its pitch (220.5 Hz, 200 samples a "
            "period), written to the message log and plotted with its harmonic energy.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "220.5 Hz sine", POINT{60, 120},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(220.5)}});
    CBlockView* pAnSyn = b.Block(CLSID_MorvikAnSynWri, "analysis and resynthesis", POINT{220, 120},
                                 {{kFftSize, CParamValue(kFft8192)},
                                  {kPartials, CParamValue(20)},
                                  {kMvkFile, CParamValue(std::string("harmonic.mvk2"))}});
    CBlockView* pPlay =
        b.Block(CLSID_SoundWaveOutput, "to the null device", POINT{380, 120},
                {{kDevice, CParamValue(kNullDevice)}, {kRightChannel, CParamValue(0)}});
    b.Link(pTone, 0, pAnSyn, 0);
    b.Link(pAnSyn, 0, pPlay, 0);

    CBlockView* pCues = b.Block(CLSID_MorVikCues1, "harmonic cues", POINT{220, 240},
                                {{kFftSize, CParamValue(kFft8192)}});
    b.Link(pTone, 0, pCues, 0);
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "pitch as text", POINT{380, 240},
                                {{kFromIntBase, CParamValue(0)}});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "pitch line", POINT{500, 240},
                                {{kPrefix, CParamValue(std::string("harmonic pitch: "))},
                                 {kPostfix, CParamValue(std::string())}});
    CBlockView* pLog = b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{620, 240});
    b.Link(pCues, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
    b.Link(pCues, 0, Graph(b, "pitch plotted", 0.0, 441.0, false, POINT{380, 330}), 0);
    b.Link(pCues, 1, Graph(b, "harmonic energy", 0.0, 2e12, true, POINT{500, 330}), 0);

    // A frame is "in a note" while its harmonic energy is above its residual energy.
    CBlockView* pNotes = b.Block(CLSID_NCues, "note cues", POINT{220, 420});
    b.Link(pCues, 1, pNotes, 0);
    b.Link(pCues, 2, pNotes, 1);
    b.Link(pNotes, 5, Graph(b, "note detected", -1.0, 2.0, false, POINT{380, 420}), 0);
    // NCues reports a note when the next one begins; the sine's one note never ends.
    b.Label(RECT{20, 480, 900, 545},
            "NCues takes the harmonic energy as its level and the residual energy as the curve "
            "it is compared with. It reports a note at the onset of the next one, so for the sine, "
            "one note that never ends, DETECT (plotted) stays 0; feed it a melody to see the "
            "inter-onset intervals and articulations of its notes, and DETECT at 1 through every "
            "note after the first.");
}

}  // namespace ztr::examples
