#include "sound_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;       // Generator "Waveform Type"
constexpr int kSinusoidal = 1;     //   its "Sinusoidal" choice
constexpr int kFrequency = 5;      //   and its first value, the frequency in Hz
constexpr int kWavFileName = 0;    // WaveFileWriter
constexpr int kWavChannels = 2;    // WaveFileWriter "Num of channels"
constexpr int kMono = 0;           //   its "Mono" choice
constexpr int kDelay = 0;          // TimeDelay
constexpr int kQuitSaveMode = 0;   // Quit
constexpr int kQuitNeverSave = 2;  //   its "NeverSave" choice
constexpr int kQuitCommand = 3;    // Quit
constexpr int kAudioFileName = 0;  // AudioFileReader
constexpr int kAudioLoop = 2;      // AudioFileReader "Loop"
constexpr int kAudioPlay = 9;      // AudioFileReader "Play"
constexpr int kBangPeriod = 0;     // PeriodicBang

}  // namespace

void BuildSine(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Sine: a 440 Hz tone, 25 buffers a second at 44100 Hz, recorded into sine.wav (16-bit "
            "mono) in the patch's folder; Zontara quits after three seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pFile = b.Block(
        CLSID_SoundWaveFileWriter, "sine.wav", POINT{260, 100},
        {{kWavFileName, CParamValue(std::string("sine.wav"))}, {kWavChannels, CParamValue(kMono)}});
    b.Link(pTone, 0, pFile, 0);
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, "3 s later", POINT{260, 220},
                                 {{kDelay, CParamValue(3000)}});
    CBlockView* pQuit = b.Block(CLSID_GenericQuit, "quit", POINT{420, 220},
                                {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pTone, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
    b.Label(RECT{20, 270, 620, 320},
            "The first buffer, delayed by three seconds, fires the Quit block's QuitCMD. The file "
            "gets its final sizes when the patch is unlocked (or Zontara quits).");
}

void BuildAudioFile(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Audio file: an AudioFileReader decodes tune.flac (any format FFmpeg reads) from the "
            "patch's folder into 44100 Hz stereo buffers, once, from the first \"play\" bang on; a "
            "WaveFileWriter keeps them in decoded.wav. Zontara quits after two seconds.");
    CBlockView* pReader = b.Block(
        CLSID_SoundAudioFileReader, "tune.flac", POINT{80, 100},
        {{kAudioFileName, CParamValue(std::string("tune.flac"))}, {kAudioLoop, CParamValue(0)}});
    CBlockView* pFile = b.Block(CLSID_SoundWaveFileWriter, "decoded.wav", POINT{260, 100},
                                {{kWavFileName, CParamValue(std::string("decoded.wav"))}});
    b.Link(pReader, 0, pFile, 0);
    // A reader waits stopped until it is told to play; playing again changes nothing.
    CBlockView* pPlay = b.Block(CLSID_GenericPeriodicBang, "play", POINT{80, 220},
                                {{kBangPeriod, CParamValue(100)}});
    b.LinkToParam(pPlay, 0, pReader, kAudioPlay);
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, "2 s later", POINT{260, 220},
                                 {{kDelay, CParamValue(2000)}});
    CBlockView* pQuit = b.Block(CLSID_GenericQuit, "quit", POINT{420, 220},
                                {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pReader, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
}

}  // namespace ztr::examples
