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

const char* g_szLibName = "DirectSound";

namespace {

constexpr const char kInputText[] =
    "Captures waveform audio from the specified device using DirectSound.\nDevice - allows you to "
    "select the input device to be used, among the installed ones.\nBufferSize - specifies the "
    "size of the output buffer, in milliseconds.\nNum buffers- specifies the number of internal "
    "buffers used. 2 are enough for most cases. Increasing this number can reduce clicks, while "
    "not causing delays. Anyway, this leads to an higher memory usage, and may thus degrade the "
    "performance of the system.\nSampling Frequency - specifies the sampling frequency at which "
    "to capture sound. Any value in the range [100Hz, 100.000Hz] may be specifyed. Anyway, some "
    "cards might support only the standard frequencies (44.100, 22.050, 11.025)\nBits Per Sample "
    "- specifies the number of bits per sample to be used. Note that, indipendentely from this "
    "number, the output will always be converted to a double in the range [-1.0, +1.0]\nNum "
    "Channels - specifies the number of channels to use";

const std::map<UINT, const char*>& StringTable() {
    static const std::map<UINT, const char*> table = {
        {5, kInputText},
        {6,
         "Plays waveform audio on the specified device using Direct Sound.\nDevice - specifies "
         "the device to be used among the installed ones.\nCooperative Level - see the "
         "IDirecctSound::SetCooperativeLevel for details.\nFocus Type - see the "
         "IDirectSound::CreateSoundBuffer for details\nNum buffers - specifies the number of "
         "internal buffers used\nBits per sample - specifies the bits per sample of the data "
         "sent to the audio device\nNum of channels - specifies whether to use mono or stereo "
         "output\nLeft channel index - specifies which of the input channels must be mapped to "
         "the left output channel (or to the unique monophonic channel)\nRight channel index - "
         "idem for the right output channel\nVolume - output volume\nPan - Left/Right "
         "balance\nOriginaly Frequency - plays using the frequency specified in the input "
         "buffer\nFrequency - frequency to be used if the previous is FALSE\nStart immediately - "
         "plays immediately incoming data, without waiting to fill all internal buffers. Reduces "
         "delays, but may cause clicks."},
        {7,
         "Same as DSoundOutput, excepts that it generates as output a command signaling that a "
         "new buffer can be provided to the block."},
        {8, kInputText},
    };
    return table;
}

bool LoadDirectSoundString(HMODULE /*hModule*/, UINT id, std::string* text) {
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
    ZtrSetStringResourceLoader(LoadDirectSoundString);
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrSetStringResourceLoader(nullptr);
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
#define DIRECTSOUND_COMPONENTS(X) \
    X(DSoundInput)                \
    X(DSoundInputExternalClock)   \
    X(DSoundInputOld)             \
    X(DSoundOutput)               \
    X(DSoundOutputEx)

ZTR_COMPONENT_TABLE(DIRECTSOUND_COMPONENTS)
