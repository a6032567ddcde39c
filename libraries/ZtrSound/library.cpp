// The library's start-up and its component table, one record per component in
// component-index order. Several entries share a class that picks its variant from the id it is
// created with.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Sound";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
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
