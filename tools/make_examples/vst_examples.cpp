#include "vst_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "sound_clsids.h"
#include "vst_names.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;       // Generator "Waveform Type"
constexpr int kSinusoidal = 1;     //   its "Sinusoidal" choice
constexpr int kFrequency = 5;      //   and its first value, the frequency in Hz
constexpr int kGain = 0;           // StereoGain "Gain": twice the value multiplies
constexpr int kWavFileName = 0;    // WaveFileWriter
constexpr int kWavChannels = 2;    // WaveFileWriter "Num of channels"
constexpr int kStereo = 1;         //   its "Stereo" choice
constexpr int kWavLeft = 3;        // WaveFileWriter "Left channel index"
constexpr int kWavRight = 4;       // WaveFileWriter "Right channel index"
constexpr int kDelay = 0;          // TimeDelay
constexpr int kQuitSaveMode = 0;   // Quit
constexpr int kQuitNeverSave = 2;  //   its "NeverSave" choice
constexpr int kQuitCommand = 3;    // Quit

}  // namespace

void BuildVstGain(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "VST gain: a 440 Hz tone through the StereoGain plug-in at half level, recorded into "
            "vst_gain.wav (16-bit stereo) in the patch's folder; Zontara quits after three "
            "seconds. StereoGain is the test plug-in the build puts in the VSTPlugins folder.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    const CLSID gain = vst::ComponentClsid(vst::kRootLibraryPath, "StereoGain");
    CBlockView* pGain = b.Block(gain, "half level", POINT{260, 100}, {{kGain, CParamValue(0.25)}});
    CBlockView* pFile = b.Block(CLSID_SoundWaveFileWriter, "vst_gain.wav", POINT{440, 100},
                                {{kWavFileName, CParamValue(std::string("vst_gain.wav"))},
                                 {kWavChannels, CParamValue(kStereo)},
                                 {kWavLeft, CParamValue(0)},
                                 {kWavRight, CParamValue(1)}});
    b.Link(pTone, 0, pGain, 0);
    b.Link(pGain, 0, pFile, 0);
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, "3 s later", POINT{260, 220},
                                 {{kDelay, CParamValue(3000)}});
    CBlockView* pQuit = b.Block(CLSID_GenericQuit, "quit", POINT{440, 220},
                                {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pTone, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
    b.Label(RECT{20, 270, 620, 320},
            "The generator's mono buffers reach the plug-in's stereo input, which takes mono: "
            "both channels of the file carry the tone at half its level.");
}

}  // namespace ztr::examples
