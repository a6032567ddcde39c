// The sound-analysis datatype library: its start-up and its component and interface records, in
// the order they are registered (which is also the order of its components in the plug-in
// exports).
#include "dt_1d_fft_buffer.h"
#include "platform/module.h"
#include "zontara/datatypes/sound_analysis.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "SoundAnalysisDatatype";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData fftBufferInfo(&CLSID_DT1DFftBuffer, CDT1DFftBuffer::CreateInstance, "1DFftBuffer",
                           "Corvane_Consortium", "1.0", "SoundAnalysisDatatype", true, true,
                           0x4646E1);

CRegistryData fftBufferInterfaceInfo(&CLSID_DT1DFftBuffer, &IID_IDT1DFftBuffer, "IDT1DFftBuffer");

}  // namespace
