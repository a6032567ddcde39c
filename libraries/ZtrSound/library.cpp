// The library's start-up, its string table and its component table, one record per component in
// component-index order. Several entries share a class that picks its variant from the id it is
// created with.
#include <map>

#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"
#include "zontara/sdk/string_resources.h"

const char* g_szLibName = "Sound";

namespace {

constexpr const char kWaveInputText[] =
    "Captures waveform audio from the specified device using standard Windows Multimedia "
    "APIs.\nDevice - allows you to select the input device to be used, among the installed "
    "ones.\nBufferSize - specifies the size of the output buffer, in milliseconds.\nNum buffers- "
    "specifies the number of internal buffers used. 2 are enough for most cases. Increasing this "
    "number can reduce clicks, while not causing delays. Anyway, this leads to an higher memory "
    "usage, and may thus degrade the performance of the system.\nSampling Frequency - specifies "
    "the sampling frequency at which to capture sound. Any value in the range [100Hz, 100.000Hz] "
    "may be specifyed. Anyway, might support only the standard frequencies (44.100, 22.050, "
    "11.025)\nBits Per Sample - specifies the number of bits per sample to be used. Note that, "
    "indipendentely from this number, the output will always be converted to a double in the "
    "range [-1.0, +1.0]\nNum Channels - specifies the number of channels to use";

constexpr const char kWaveFileReaderText[] =
    "Reads a standard Windows wave (.wav) file.\nFilename - indicates the name of the file "
    "to be read\nActivationMode - choose periodic for normal usage. OnEvent causes the next "
    "buffer to be read only when a ReadFile command is received\nBufferSize - size of the "
    "output buffer, in milliseconds\nFileBufferSize - size of the internal file "
    "cache\nContinuos - sends out data even when the block is paused\nLoop - automatically "
    "restarts playing from the beginning when EOF is reached\nReadBuffer - see "
    "ActivationMode\nPlay, Pause, Stop, Rewind, FastForward, GotoBeginning, GotoEnd - "
    "standard command to specify playing speed and direction";

constexpr const char kWaveFileReaderSyncText[] =
    "Same as the WaveFileReader block, except that it has a sync-in input. This input is "
    "used as a clock source. The ActivationMode parameter is currently disable.";

const std::map<UINT, const char*>& StringTable() {
    static const std::map<UINT, const char*> table = {
        {8,
         "Generates a waveform. The type of waveform may be choosen by means of the parameter "
         "'WaveForm Type'.\nPossible values are Silence, Sinusoidal, Square or Constant.\nIf "
         "Silence is choosen, all the sound samples are zero.\nIn the case that Sinusoidal is "
         "choosen, the generated sound stream is made of a sinusoidal signal (i.e. a tone), "
         "parametrized in frequency and phase.\nThe Square option make the block generate a "
         "square waveform, parametrized in frequency, phase, and percentage of one. The waveform "
         "assumes values 0 or 1, and the percentage of the 1 value is expressed by means of the "
         "'Perc' parameter, with a value spanning from 0 to 1.\nThe constant option causes the "
         "block to generate a sound stream where all samples have the specified value.\nThe rand "
         "generator generates random samples with uniform distribution in the range "
         "[Min;Max].\nFinally, the square (zero crossing) option acts as the square one, except "
         "that the range of the wave is [-1.0 1.0], thus the number of zero crosses is greater "
         "than zero."},
        {9, kWaveFileReaderText},
        {10,
         "Save the input audio data on a standard WaveFile.\nFilename - specifies the name of the "
         "output file\nBits per sample - specifies the format of each saved sample\nNum of "
         "channels - specifies the number of channels (1 mono, 2 stereo)\nLeft channel index - "
         "specifies which of the input channel has to be saved as the left channel (or the "
         "unique mono channel, according to the value of Num of channels)\nRight channel index - "
         "idem for the right channel. Disableb if Num of channels is mono"},
        {11, kWaveInputText},
        {22, kWaveInputText},
        {23, kWaveInputText},
        {12,
         "WARNING: Internal buffer sizes other than 'same as external' are not supported.\nPlays "
         "waveform audio on the specified device using standard Windows' Multimedia "
         "APIs.\nDevice - specifies the device to be used among the installed ones.\nNum buffers "
         "- specifies the number of internal buffers used\nBits per sample - specifies the bits "
         "per sample of the data sent to the audio device\nNum of channels - specifies whether "
         "to use mono or stereo output\nLeft channel index - specifies which of the input "
         "channels must be mapped to the left output channel (or to the unique monophonic "
         "channel)\nRight channel index - idem for the right output channel\nStart immediately - "
         "plays immediately incoming data, without waiting to fill all internal buffers. Reduces "
         "delays, but may cause clicks."},
        {14,
         "This block operates the same way as the WaveOutput block, except that the auxiliary "
         "output BufferFree signals that a free buffer is available."},
        {30,
         "Reduces the buffer size of the input audio stream, in order to adapt it to the input "
         "clock.\nThe first input is a clock, the second input is the audio stream. The output "
         "audio stream has a buffer size coherent with the input clock.\nWARNING: currently only "
         "the demultiplication of the buffer size by an integer factor is supported!"},
        {31,
         "Generates a periodic clock signal, basing on the clock of the output audio "
         "device.\nRequires Zontara 2.3 or later."},
        {16, kWaveFileReaderSyncText},
        {17, "Same as the Generator block, except that it has an auxiliary sync-in input."},
        {27, kWaveFileReaderText},
        {28, kWaveFileReaderSyncText},
        {36,
         "Same as the AudioFileReader block, except that it has a sync-in input. This input is "
         "used as a clock source. The ActivationMode parameter is currently disable."},
        {37,
         "Reads a standard Windows audio (.wav, *.mp3) file.\nFilename - indicates the name of "
         "the file to be read\nActivationMode - choose periodic for normal usage. OnEvent causes "
         "the next buffer to be read only when a ReadFile command is received\nBufferSize - size "
         "of the output buffer, in milliseconds\nContinuos - sends out data even when the block "
         "is paused\nLoop - automatically restarts playing from the beginning when EOF is "
         "reached\nReadBuffer - see ActivationMode\nPlay, Pause, Stop, Rewind, FastForward, "
         "GotoBeginning, GotoEnd - standard command to specify playing speed and direction"},
        {24,
         "Generates a sinusoidal wave form. You may modify the following characteristic of the "
         "generated wave:\nBufferSize - the size, in milliseconds, of the output "
         "buffer\nSamplingFrequency - the sampling frequency of the generated "
         "buffer\nNumOfChannels - the number of output channels. They will all have the same "
         "content, thus, this is just a way to create multiple copies of the same "
         "channel\nFrequency: the frequency, in Hertz, of the generated wave."},
        {25, "Same as the Generator block, except that it has an auxiliary sync-in input."},
        {1,
         "Performs an unary operation on the input buffer.\nNoOperation: the output is the same "
         "as the input\nAdd: Value is added to each sample\nMul: each sample is multiplied by "
         "Value\nRange: output samples are constrained in the range [-Value, +Value]. Out of "
         "range samples are clipped.\nRate limiter: limits the slope of the input sound stream. "
         "Mostly usefull when the input stream is used as a control signal. The parameter "
         "'Value' specifies maximum incremental factor of the output stream.\nSub subtract to "
         "each sample of the input stream the parameter Value, whereas Inv Sub performs the same "
         "operation inverting the operands.\nAbs inverts the sign of negative samples, note that "
         "as zero level the Value parameter is used."},
        {2,
         "Performs a binary operation on the two input buffers. The buffers must be of the same "
         "type, that is, they must have the same length, number of channels, and sampling "
         "frequency.\nNoOperation: the output is the same as the first input\nAdd: sample by "
         "sample addition\nMul: sample by sample multiplication\nSub: the output sound stream is "
         "the result of the subtraction of the second stream from the first  one.\nSubInv: same "
         "as sub, but reversing the order of the operands."},
        {26,
         "Multiplies the buffer size by an integer factor.\nWhen working in \"Overlapping mode\" "
         "an output buffer is generated for every input buffer, independently of the "
         "Factor.\nThus, the resulting output has a clock that is not coherent with its buffer "
         "size and sampling frequency. Hence, the resulting audio stream must not be used to "
         "obtain a clock signal."},
        {29,
         "Delays the input sound stream of the specified number of samples (or milliseconds, "
         "according to the 'Measurement Unit' parameter).\nNote that the delay is implemented by "
         "shifting the input stream of the necessary number of samples, and not delaying it in "
         "time. The initial samples are set to zero."},
        {13,
         "Ensures that each output is a continuos stream, provided that the inputs are "
         "continuous streams. The inputs must have the same sampling frequency and buffer "
         "size.The two input streams must start almost at the same time."},
        {34,
         "Mixes the channels of the input audio stream using the weigths specified by the matrix "
         "input."},
        {4,
         "Creates an output sound buffer with a number of channels equal to the sum of the two "
         "input buffers. If the first input has N channels, and the second has M, then the "
         "output will have N + M channels.\nChannels 0, 1, ..., N-1 of the output are from the "
         "first input, channels N, N+1, ..., N + M - 1 are from the second input."},
        {7,
         "Extract the requested channel from the input sound buffer.\nBy mean of the parameter "
         "Channel, you can specify which channel must be copied into the output buffer."},
        {19,
         "Converts the input sound buffer to the matrix datatype.\nEach column of the output "
         "matrix corresponds to a channel of the input sound buffer."},
        {20,
         "Converts the input matrix to the sound buffer datatype.\nEach column of the input "
         "matrix is interpreted as a sound channel.\nNote that the frequency of the output "
         "buffer must be specified by means of the frequency parameter."},
        {21,
         "Converts the input matrix to the sound buffer datatype.\nEach column of the input "
         "matrix is interpreted as a sound channel.\nThe format (number of channels, number of "
         "samples, sampling frequency) of the output datatype is given from the second input. "
         "This input is used only for acquiring the sound buffer format during the "
         "initialization phase. During execution its content is ignored."},
        {3,
         "Extracts from the input buffer the following information:\nNumChannels: number of "
         "channels of the buffer\nNumSamples: number of samples of the buffer\nSamplingFrequncy: "
         "sampling frequency of the buffer\nNote that this is a design time information, thus, "
         "the output will be constant during the whole execution. Anyway, the output value will "
         "be refreshed at each new input buffer."},
        {32, "New version of the WaveInput block."},
        {33, "New versione of the WaveOutput block"},
        {15,
         "Extracts soime frame level featuers from the input sound buffer.\nThe parameter "
         "Channel specifies the channel for which the feature is computed.\nCurrently, the "
         "following features can be computed:\nVolume - computed as:\nv = sqrt(  sum( (s(i) * "
         "s(i) ) / N )\nwhere N is the number of samples of the buffer, and i assumes values in "
         "the range [0...N-1].\nZero Crossing - computes the number of zero crossing in the "
         "frame (or buffer).\nPositive/Negative Peak - gives the maximum/minimum value of the "
         "input signal.\nAbsolute Peak - gives the maximum value of the absolute value of the "
         "signal."},
        {35, "Extract samples from the sound stream with the specified distribution over time."},
        {18,
         "Extracts the phase of the specified channel of the input signal. The parameters "
         "are:\nChannel: specifies which of the input channels to keep into account.\nMin "
         "Frequency: specifies the minimum frequecy the will be used during execution.\nFrequency: "
         "specifies the frequency to look for."},
    };
    return table;
}

bool LoadSoundString(HMODULE /*hModule*/, UINT id, std::string* text) {
    const auto found = StringTable().find(id);
    if (found == StringTable().end()) {
        return false;
    }
    *text = found->second;
    return true;
}

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrSetStringResourceLoader(LoadSoundString);
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrSetStringResourceLoader(nullptr);
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
// The blocks not written yet keep their lines as pending ones (pending_components.cpp).
#define SOUND_COMPONENTS(X)                          \
    X(SoundAudioFileReader)                          \
    X(SoundAudioOutputDevice)                        \
    X(SoundBinaryOp)                                 \
    X(SoundBufferDescription)                        \
    X(SoundBufferSizeAdaptToClock)                   \
    X(SoundBufferSizeMultiplier)                     \
    X(SoundChannelsMixer)                            \
    X(SoundComposeChannels)                          \
    X(SoundConvertFromMatrix)                        \
    X(SoundConvertFromMatrixEx)                      \
    X(SoundConvertToMatrix)                          \
    X(SoundExtractChannel)                           \
    X(SoundFrameFeatures)                            \
    X(SoundGenerator)                                \
    X(SoundGeneratorExternalClock)                   \
    X(SoundAudioFileReaderOld)                       \
    X(SoundAudioFileReaderExternalClock)             \
    X(SoundPhaseLock)                                \
    X(SoundSampleLevelDelay)                         \
    X(SoundSamplesExtractor)                         \
    X(SoundSynchronize)                              \
    X(SoundUnaryOp)                                  \
    X(SoundFixedBufferWaveInput)                     \
    X(SoundFixedBufferWaveOutput)                    \
    X(SoundWaveFileReader)                           \
    X(SoundWaveFileReaderExternalClock)              \
    X(SoundWaveFileReaderVariableSpeed)              \
    X(SoundWaveFileReaderVariableSpeedExternalClock) \
    X(SoundWaveFileWriter)                           \
    X(SoundWaveInput)                                \
    X(SoundWaveInputExternalClock)                   \
    X(SoundWaveOutput)                               \
    X(SoundWaveOutputEx)                             \
    X(SoundGeneratorOld)                             \
    X(SoundGeneratorSync)                            \
    X(SoundGeneratorOld2)                            \
    X(SoundWaveFileReaderOld)                        \
    X(SoundWaveFileReaderOldSync)                    \
    X(SoundWaveInputOld)                             \
    X(SoundWaveInputOldSync)

ZTR_COMPONENT_TABLE(SOUND_COMPONENTS)
