#include "sound_examples.h"

#include <string>

#include "atools_clsids.h"
#include "dsound_clsids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"
#include "quit_after.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kWaveform = 4;      // Generator "Waveform Type"
constexpr int kSinusoidal = 1;    //   its "Sinusoidal" choice
constexpr int kFrequency = 5;     //   and its first value, the frequency in Hz
constexpr int kWavFileName = 0;   // WaveFileWriter
constexpr int kWavChannels = 2;   // WaveFileWriter "Num of channels"
constexpr int kMono = 0;          //   its "Mono" choice
constexpr int kOperation = 0;     // sound BinaryOp and UnaryOp "Operation type"
constexpr int kAdd = 1;           //   BinaryOp's "Add"
constexpr int kMul = 2;           //   BinaryOp's and UnaryOp's "Mul"
constexpr int kSub = 5;           //   UnaryOp's "Sub"
constexpr int kValue = 1;         // UnaryOp "Value"
constexpr int kCutOff = 0;        // XLowPass "fc"
constexpr int kSections = 1;      // XLowPass "NFilter"
constexpr int kDevice = 0;        // WaveOutput, FixedBufferWaveInput, FixedBufferWaveOutput
constexpr int kLoopback = 1;      //   the loopback pair, after the null device
constexpr int kNullDevice = 0;    //   the null device
constexpr int kRightChannel = 4;  // WaveOutput "Right channel index"
constexpr int kInputSize = 2;     // FixedBufferWaveInput "Buffer size", in samples

constexpr int kBufferSize = 2;     // Generator "Buffer size"
constexpr int kFivePerSecond = 0;  //   its "5 fps" choice
constexpr int kIntervalUnit = 1;   // SamplesExtractor "Interval meas. unit"
constexpr int kMilliseconds = 1;   //   its "milliseconds" choice
constexpr int kInformation = 0;    // GetDescription (math)
constexpr int kColumns = 1;        //   its "Number of columns" choice
constexpr int kFromIntBase = 2;    // FromScalar
constexpr int kPrefix = 0;         // Concatenate
constexpr int kPostfix = 1;        //
constexpr int kTextFileName = 0;   // SndToText
constexpr int kTextStep = 1;       //
constexpr int kAudioFileName = 0;  // AudioFileReader
constexpr int kAudioLoop = 2;      // AudioFileReader "Loop"
constexpr int kAudioPlay = 9;      // AudioFileReader "Play"
constexpr int kAudioNumCh = 12;    // AudioFileReader "Number of channels"
constexpr int kAudioMono = 0;      //   its "Mono" choice
constexpr int kBangPeriod = 0;     // PeriodicBang

// A WaveFileWriter recording 16-bit mono into `name`, in the patch's folder; its label is the name.
CBlockView* MonoWavFile(ExampleBuilder& b, const char* name, POINT at) {
    return b.Block(
        CLSID_SoundWaveFileWriter, name, at,
        {{kWavFileName, CParamValue(std::string(name))}, {kWavChannels, CParamValue(kMono)}});
}
constexpr int kDsRightChannel = 7;  // DSoundOutput "Rightchannel index"
}  // namespace

void BuildSine(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Sine: a 440 Hz tone, 25 buffers a second at 44100 Hz, recorded into sine.wav (16-bit "
            "mono) in the patch's folder; Zontara quits after three seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pFile = MonoWavFile(b, "sine.wav", POINT{260, 100});
    b.Link(pTone, 0, pFile, 0);
    QuitAfter(b, pTone, 3, POINT{260, 220}, POINT{420, 220});
    b.Label(RECT{20, 270, 620, 320},
            "The first buffer, delayed by three seconds, fires the Quit block's QuitCMD. The file "
            "gets its final sizes when the patch is unlocked (or Zontara quits).");
}

void BuildDoubled(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Doubled: a 440 Hz sine times itself is half a cosine at 880 Hz above 0.5; taking 0.5 "
            "away leaves -0.5 cos, recorded into doubled.wav (16-bit mono); Zontara quits after "
            "three seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pSquare = b.Block(CLSID_SoundBinaryOp, "sine x sine", POINT{220, 100},
                                  {{kOperation, CParamValue(kMul)}});
    CBlockView* pCentre = b.Block(CLSID_SoundUnaryOp, "- 0.5", POINT{360, 100},
                                  {{kOperation, CParamValue(kSub)}, {kValue, CParamValue(0.5)}});
    CBlockView* pFile = MonoWavFile(b, "doubled.wav", POINT{500, 100});
    b.Link(pTone, 0, pSquare, 0);
    b.Link(pTone, 0, pSquare, 1);
    b.Link(pSquare, 0, pCentre, 0);
    b.Link(pCentre, 0, pFile, 0);
    QuitAfter(b, pTone, 3, POINT{220, 220}, POINT{380, 220});
}

void BuildLowPass(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Low-pass: a 440 Hz sine through two first-order low-pass sections at 200 Hz, "
            "recorded into lowpass.wav (16-bit mono) in the patch's folder; Zontara quits after "
            "three seconds.");
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
    CBlockView* pFilter = b.Block(CLSID_AToolsXLowPass, "200 Hz low-pass", POINT{260, 100},
                                  {{kCutOff, CParamValue(200.0)}, {kSections, CParamValue(2)}});
    CBlockView* pFile = MonoWavFile(b, "lowpass.wav", POINT{440, 100});
    b.Link(pTone, 0, pFilter, 0);
    b.Link(pFilter, 0, pFile, 0);
    QuitAfter(b, pTone, 3, POINT{260, 220}, POINT{440, 220});
    b.Label(RECT{20, 270, 620, 320},
            "Change the filter's fc or NFilter while the patch runs: the filter starts again "
            "from silence with the new values. The tone comes out softer and later than the "
            "sine.ztr one.");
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
    CBlockView* pFile = MonoWavFile(b, "loopback.wav", POINT{260, 200});
    b.Link(pRecord, 0, pFile, 0);
    CBlockView* pListen = b.Block(CLSID_SoundFixedBufferWaveOutput, "to the null device",
                                  POINT{440, 200}, {{kDevice, CParamValue(kNullDevice)}});
    b.Link(pRecord, 0, pListen, 0);
    QuitAfter(b, pTone, 3, POINT{260, 300}, POINT{420, 300});
    b.Label(RECT{20, 350, 620, 400},
            "Choose a sound card's devices instead of the loopback and the null device to record "
            "from it and to hear what is recorded.");
}

void BuildAnalysis(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Analysis: a 1 kHz sine, 5 buffers a second at 44100 Hz. FrameFeatures writes its RMS "
            "volume (0.707107) to the message log, SamplesExtractor takes one sample a second "
            "(one column per channel), and SndToText appends every 441st sample to samples.txt.");
    CBlockView* pTone = b.Block(CLSID_SoundGenerator, "1 kHz sine", POINT{60, 100},
                                {{kWaveform, CParamValue(kSinusoidal)},
                                 {kFrequency, CParamValue(1000.0)},
                                 {kBufferSize, CParamValue(kFivePerSecond)}});
    CBlockView* pVolume = b.Block(CLSID_SoundFrameFeatures, "RMS volume", POINT{200, 100});
    CBlockView* pVolumeText = b.Block(CLSID_GenericFromScalar, "as text", POINT{320, 100});
    CBlockView* pVolumeLine = b.Block(CLSID_GenericConcatenate, "volume line", POINT{440, 100},
                                      {{kPrefix, CParamValue(std::string("RMS volume: "))},
                                       {kPostfix, CParamValue(std::string())}});
    CBlockView* pVolumeLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{560, 100});
    b.Link(pTone, 0, pVolume, 0);
    b.Link(pVolume, 0, pVolumeText, 0);
    b.Link(pVolumeText, 0, pVolumeLine, 0);
    b.Link(pVolumeLine, 0, pVolumeLog, 0);

    CBlockView* pSample = b.Block(CLSID_SoundSamplesExtractor, "a sample a second", POINT{200, 220},
                                  {{kIntervalUnit, CParamValue(kMilliseconds)}});
    CBlockView* pChannels = b.Block(CLSID_MathMatrixDescription, "its columns", POINT{320, 220},
                                    {{kInformation, CParamValue(kColumns)}});
    CBlockView* pChannelsText = b.Block(CLSID_GenericFromScalar, "columns as text", POINT{440, 220},
                                        {{kFromIntBase, CParamValue(0)}});
    CBlockView* pChannelsLine =
        b.Block(CLSID_GenericConcatenate, "columns line", POINT{560, 220},
                {{kPrefix, CParamValue(std::string("channels per sample: "))},
                 {kPostfix, CParamValue(std::string())}});
    CBlockView* pChannelsLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the log too", POINT{680, 220});
    b.Link(pTone, 0, pSample, 0);
    b.Link(pSample, 0, pChannels, 0);
    b.Link(pChannels, 0, pChannelsText, 0);
    b.Link(pChannelsText, 0, pChannelsLine, 0);
    b.Link(pChannelsLine, 0, pChannelsLog, 0);

    CBlockView* pText = b.Block(
        CLSID_AToolsSndToText, "samples.txt", POINT{200, 340},
        {{kTextFileName, CParamValue(std::string("samples.txt"))}, {kTextStep, CParamValue(441)}});
    b.Link(pTone, 0, pText, 0);
    b.Label(RECT{20, 400, 700, 450},
            "Every 441st sample of a 1 kHz sine at 44100 Hz falls on a zero: samples.txt fills "
            "with 0.00000000 (or -0.00000000), 20 lines per buffer of the mono tone.");
}

void BuildAudioFile(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Audio file: an AudioFileReader decodes tune.flac (any format FFmpeg reads) from the "
            "patch's folder into 44100 Hz mono buffers, once, from the first \"play\" bang on; an "
            "XLowPass at 1000 Hz filters them, a 250 Hz sine at a quarter of full scale is added "
            "and a WaveFileWriter keeps the mix in mixed.wav. Zontara quits after two seconds.");
    CBlockView* pReader = b.Block(CLSID_SoundAudioFileReader, "tune.flac", POINT{80, 100},
                                  {{kAudioFileName, CParamValue(std::string("tune.flac"))},
                                   {kAudioLoop, CParamValue(0)},
                                   {kAudioNumCh, CParamValue(kAudioMono)}});
    CBlockView* pFilter = b.Block(CLSID_AToolsXLowPass, "1000 Hz low-pass", POINT{240, 100},
                                  {{kCutOff, CParamValue(1000.0)}, {kSections, CParamValue(1)}});
    CBlockView* pMix =
        b.Block(CLSID_SoundBinaryOp, "+ hum", POINT{400, 100}, {{kOperation, CParamValue(kAdd)}});
    CBlockView* pFile = MonoWavFile(b, "mixed.wav", POINT{560, 100});
    b.Link(pReader, 0, pFilter, 0);
    b.Link(pFilter, 0, pMix, 0);
    b.Link(pMix, 0, pFile, 0);
    // The generator's buffers match the reader's: 44100 Hz, mono, 1764 samples; ten whole periods
    // of 250 Hz fit in each, so every buffer of the hum is the same.
    CBlockView* pTone =
        b.Block(CLSID_SoundGenerator, "250 Hz sine", POINT{240, 180},
                {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(250.0)}});
    CBlockView* pQuiet = b.Block(CLSID_SoundUnaryOp, "x 0.25", POINT{400, 180},
                                 {{kOperation, CParamValue(kMul)}, {kValue, CParamValue(0.25)}});
    b.Link(pTone, 0, pQuiet, 0);
    b.Link(pQuiet, 0, pMix, 1);
    // A reader waits stopped until it is told to play; playing again changes nothing.
    CBlockView* pPlay = b.Block(CLSID_GenericPeriodicBang, "play", POINT{80, 260},
                                {{kBangPeriod, CParamValue(100)}});
    b.LinkToParam(pPlay, 0, pReader, kAudioPlay);
    QuitAfter(b, pReader, 2, POINT{240, 260}, POINT{400, 260});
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
    QuitAfter(b, pTone, 3, POINT{260, 300}, POINT{420, 300});
    b.Label(RECT{20, 350, 620, 400},
            "Choose a sound card's devices instead of the loopback to play on it and record from "
            "it; the output's Volume, Pan and Frequency change what is heard while it plays.");
}

}  // namespace ztr::examples
