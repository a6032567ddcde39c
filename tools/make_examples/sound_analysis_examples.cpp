#include "sound_analysis_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "math_ids.h"
#include "sound_analysis_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kFrequencyFactor = 4;  // SPL_Tone, cycles per sample
constexpr int kFftWindow = 1;        // 1DFFT "Win. (Blackman)"
constexpr int kChannel = 0;          // fft2Centroid, PitchEst_Corr, SpectrumViewer
constexpr int kFileChannel = 1;      //   the file's channel after the tone's
constexpr int kReaderFileName = 0;   // WaveFileReader
constexpr int kReaderPlay = 8;       // WaveFileReader "Play"
constexpr int kBangPeriod = 0;       // PeriodicBang
constexpr int kGraphMax = 2;         // GraphDisplay "Max"
constexpr int kGraphAutoRange = 3;   // GraphDisplay "AutoRange"
constexpr int kPrefix = 0;           // Concatenate
constexpr int kPostfix = 1;          //
constexpr int kFromIntBase = 2;      // FromScalar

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

// Output 0 of pValue plotted from 0 to `max`, in a window of its own.
void PlotValue(ExampleBuilder& b, CBlockView* pValue, const std::string& label, double max,
               POINT at) {
    CBlockView* pGraph =
        b.Block(CLSID_GraphDisplay, label, at,
                {{kGraphMax, CParamValue(max)}, {kGraphAutoRange, CParamValue(0)}});
    b.Link(pValue, 0, pGraph, 0);
}

}  // namespace

void BuildSpectrum(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 900, 75},
            "Spectrum: SPL_Tone makes a 440 Hz tone and a WaveFileReader plays sweep.wav (44100 "
            "Hz mono) in a loop from the first \"play\" bang; ComposeChannels puts them side by "
            "side (channel 0 the tone, 1 the file) and 1DFFT transforms the newest 2048 samples "
            "of both (Blackman-windowed). The tone's centroid (about 440 Hz) and pitch (441 Hz, "
            "the nearest whole lag) go to the message log; the file's are plotted by two "
            "GraphDisplays, and SpectrumViewer draws its spectrogram.");
    CBlockView* pTone = b.Block(CLSID_SoundAnalysisSPLTone, "440 Hz tone", POINT{60, 120},
                                {{kFrequencyFactor, CParamValue(440.0 / 44100.0)}});
    CBlockView* pFile = b.Block(CLSID_SoundWaveFileReader, "sweep.wav", POINT{60, 240},
                                {{kReaderFileName, CParamValue(std::string("sweep.wav"))}});
    // A reader waits stopped until it is told to play; playing again changes nothing.
    CBlockView* pPlay = b.Block(CLSID_GenericPeriodicBang, "play", POINT{60, 340},
                                {{kBangPeriod, CParamValue(100)}});
    b.LinkToParam(pPlay, 0, pFile, kReaderPlay);
    CBlockView* pBoth = b.Block(CLSID_SoundComposeChannels, "tone and file", POINT{190, 180});
    b.Link(pTone, 0, pBoth, 0);
    b.Link(pFile, 0, pBoth, 1);
    CBlockView* pFft = b.Block(CLSID_SoundAnalysis1DFFT, "spectra", POINT{310, 120},
                               {{kFftWindow, CParamValue(1)}});
    b.Link(pBoth, 0, pFft, 0);

    CBlockView* pCentroid = b.Block(CLSID_SoundAnalysisFft2Centroid, "centroid", POINT{440, 120});
    b.Link(pFft, 0, pCentroid, 0);
    LogValue(b, pCentroid, "centroid: ", POINT{570, 120});
    CBlockView* pPitch = b.Block(CLSID_SoundAnalysisPitchEstCorr, "pitch", POINT{440, 200});
    b.Link(pBoth, 0, pPitch, 0);
    LogValue(b, pPitch, "pitch: ", POINT{570, 200});

    CBlockView* pFileCentroid = b.Block(CLSID_SoundAnalysisFft2Centroid, "file's centroid",
                                        POINT{440, 280}, {{kChannel, CParamValue(kFileChannel)}});
    b.Link(pFft, 0, pFileCentroid, 0);
    PlotValue(b, pFileCentroid, "centroid plotted", 10000.0, POINT{570, 280});
    CBlockView* pFilePitch = b.Block(CLSID_SoundAnalysisPitchEstCorr, "file's pitch",
                                     POINT{440, 360}, {{kChannel, CParamValue(kFileChannel)}});
    b.Link(pBoth, 0, pFilePitch, 0);
    PlotValue(b, pFilePitch, "pitch plotted", 600.0, POINT{570, 360});
    CBlockView* pViewer = b.Block(CLSID_SoundAnalysisSpectrumViewer, "file's spectrogram",
                                  POINT{440, 440}, {{kChannel, CParamValue(kFileChannel)}});
    b.Link(pFft, 0, pViewer, 0);
    b.Label(RECT{20, 490, 900, 540},
            "sweep.wav, beside the patch, is a 2 s sweep from 100 to 10000 Hz (sox -n -r 44100 "
            "-c 1 -b 16 sweep.wav synth 2 sine 100/10000 vol 0.8). Open the SpectrumViewer's "
            "dialog (its Custom page) to watch the sweep rise; the pitch is 0 outside 40 to 600 "
            "Hz.");
}

}  // namespace ztr::examples
