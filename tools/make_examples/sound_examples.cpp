#include "sound_examples.h"

#include <string>

#include "dsound_clsids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;        // Generator "Waveform Type"
constexpr int kSinusoidal = 1;      //   its "Sinusoidal" choice
constexpr int kFrequency = 5;       //   and its first value, the frequency in Hz
constexpr int kWavFileName = 0;     // WaveFileWriter
constexpr int kWavChannels = 2;     // WaveFileWriter "Num of channels"
constexpr int kMono = 0;            //   its "Mono" choice
constexpr int kDelay = 0;           // TimeDelay
constexpr int kQuitSaveMode = 0;    // Quit
constexpr int kQuitNeverSave = 2;   //   its "NeverSave" choice
constexpr int kQuitCommand = 3;     // Quit
constexpr int kDevice = 0;          // WaveOutput, FixedBufferWaveInput, FixedBufferWaveOutput
constexpr int kLoopback = 1;        //   the loopback pair, after the null device
constexpr int kNullDevice = 0;      //   the null device
constexpr int kRightChannel = 4;    // WaveOutput "Right channel index"
constexpr int kInputSize = 2;       // FixedBufferWaveInput "Buffer size", in samples
constexpr int kDsRightChannel = 7;  // DSoundOutput "Rightchannel index"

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

void BuildLoopback(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Loopback: a 440 Hz tone played on both channels of the loopback device and "
            "recorded back by FixedBufferWaveInput into loopback.wav; Zontara quits after three "
            "seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pPlay =
        b.Block(CLSID_SoundWaveOutput, "to the loopback", POINT{260, 100},
                {{kDevice, CParamValue(kLoopback)}, {kRightChannel, CParamValue(0)}});
    b.Link(pTone, 0, pPlay, 0);
    CBlockView* pRecord =
        b.Block(CLSID_SoundFixedBufferWaveInput, "from the loopback", POINT{80, 200},
                {{kDevice, CParamValue(kLoopback)}, {kInputSize, CParamValue(1764)}});
    CBlockView* pFile = b.Block(CLSID_SoundWaveFileWriter, "loopback.wav", POINT{260, 200},
                                {{kWavFileName, CParamValue(std::string("loopback.wav"))},
                                 {kWavChannels, CParamValue(kMono)}});
    b.Link(pRecord, 0, pFile, 0);
    CBlockView* pListen = b.Block(CLSID_SoundFixedBufferWaveOutput, "to the null device",
                                  POINT{440, 200}, {{kDevice, CParamValue(kNullDevice)}});
    b.Link(pRecord, 0, pListen, 0);
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, "3 s later", POINT{260, 300},
                                 {{kDelay, CParamValue(3000)}});
    CBlockView* pQuit = b.Block(CLSID_GenericQuit, "quit", POINT{420, 300},
                                {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pTone, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
    b.Label(RECT{20, 350, 620, 400},
            "Choose a sound card's devices instead of the loopback and the null device to record "
            "from it and to hear what is recorded.");
}

void BuildDirectSound(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "DirectSound: a 440 Hz tone played on both channels of the loopback device by "
            "DSoundOutput and recorded back by DSoundInput into directsound.wav; Zontara quits "
            "after three seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pPlay =
        b.Block(CLSID_DSoundOutput, "to the loopback", POINT{260, 100},
                {{kDevice, CParamValue(kLoopback)}, {kDsRightChannel, CParamValue(0)}});
    b.Link(pTone, 0, pPlay, 0);
    CBlockView* pRecord = b.Block(CLSID_DSoundInput, "from the loopback", POINT{80, 200},
                                  {{kDevice, CParamValue(kLoopback)}});
    CBlockView* pFile = b.Block(CLSID_SoundWaveFileWriter, "directsound.wav", POINT{260, 200},
                                {{kWavFileName, CParamValue(std::string("directsound.wav"))},
                                 {kWavChannels, CParamValue(kMono)}});
    b.Link(pRecord, 0, pFile, 0);
    CBlockView* pDelay = b.Block(CLSID_GenericTimeDelay, "3 s later", POINT{260, 300},
                                 {{kDelay, CParamValue(3000)}});
    CBlockView* pQuit = b.Block(CLSID_GenericQuit, "quit", POINT{420, 300},
                                {{kQuitSaveMode, CParamValue(kQuitNeverSave)}});
    b.Link(pTone, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
    b.Label(RECT{20, 350, 620, 400},
            "Choose a sound card's devices instead of the loopback to play on it and record from "
            "it; the output's Volume, Pan and Frequency change what is heard while it plays.");
}

}  // namespace ztr::examples
