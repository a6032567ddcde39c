#include "vst_examples.h"

#include <string>

#include "example_builder.h"
#include "quit_after.h"
#include "sound_clsids.h"
#include "vst_names.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;     // Generator "Waveform Type"
constexpr int kSinusoidal = 1;   //   its "Sinusoidal" choice
constexpr int kFrequency = 5;    //   and its first value, the frequency in Hz
constexpr int kGain = 0;         // StereoGain "Gain": twice the value multiplies
constexpr int kWavFileName = 0;  // WaveFileWriter
constexpr int kWavChannels = 2;  // WaveFileWriter "Num of channels"
constexpr int kStereo = 1;       //   its "Stereo" choice
constexpr int kWavLeft = 3;      // WaveFileWriter "Left channel index"
constexpr int kWavRight = 4;     // WaveFileWriter "Right channel index"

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
    QuitAfter(b, pTone, 3, POINT{260, 220}, POINT{440, 220});
    b.Label(RECT{20, 270, 620, 320},
            "The generator's mono buffers reach the plug-in's stereo input, which takes mono: "
            "both channels of the file carry the tone at half its level.");
}

}  // namespace ztr::examples
