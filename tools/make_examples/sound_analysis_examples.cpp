#include "sound_analysis_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "sound_analysis_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;     // Generator "Waveform Type"
constexpr int kSinusoidal = 1;   //   its "Sinusoidal" choice
constexpr int kFrequency = 5;    //   and its first value, the frequency in Hz
constexpr int kFftWindow = 1;    // 1DFFT "Win. (Blackman)"
constexpr int kPrefix = 0;       // Concatenate
constexpr int kPostfix = 1;      //
constexpr int kFromIntBase = 2;  // FromScalar

// Output 0 of pValue written to the message log as "<prefix><value>", the blocks in a row from
// `at` on.
void LogValue(ExampleBuilder& b, CBlockView* pValue, const char* prefix, POINT at) {
    CBlockView* pText =
        b.Block(CLSID_GenericFromScalar, "as text", at, {{kFromIntBase, CParamValue(0)}});
    CBlockView* pLine = b.Block(
        CLSID_GenericConcatenate, std::string(prefix) + "line", POINT{at.x + 120, at.y},
        {{kPrefix, CParamValue(std::string(prefix))}, {kPostfix, CParamValue(std::string())}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{at.x + 240, at.y});
    b.Link(pValue, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
}

}  // namespace

void BuildSpectrum(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Spectrum: a 440 Hz sine, 1764 samples a buffer at 44100 Hz. 1DFFT transforms the "
            "newest 2048 samples of each buffer (Blackman-windowed); fft2Centroid writes the "
            "spectrum's centroid (about 440 Hz) and PitchEst_Corr the tone's pitch (441 Hz, the "
            "nearest whole lag) to the message log.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{60, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pFft = b.Block(CLSID_SoundAnalysis1DFFT, "spectrum", POINT{200, 100},
                               {{kFftWindow, CParamValue(1)}});
    CBlockView* pCentroid = b.Block(CLSID_SoundAnalysisFft2Centroid, "centroid", POINT{320, 100});
    b.Link(pTone, 0, pFft, 0);
    b.Link(pFft, 0, pCentroid, 0);
    LogValue(b, pCentroid, "centroid: ", POINT{440, 100});

    CBlockView* pPitch = b.Block(CLSID_SoundAnalysisPitchEstCorr, "pitch", POINT{320, 220});
    b.Link(pTone, 0, pPitch, 0);
    LogValue(b, pPitch, "pitch: ", POINT{440, 220});
    b.Label(RECT{20, 300, 760, 350},
            "Change the generator's frequency while the patch runs: the centroid follows at once; "
            "the pitch follows between 40 and 600 Hz and is 0 outside.");
}

}  // namespace ztr::examples
