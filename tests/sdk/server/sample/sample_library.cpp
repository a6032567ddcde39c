// The sample library's start-up and its component records, in the order of its component list.
#include "platform/module.h"
#include "sample_blocks.h"
#include "sample_ids.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ServerSample";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData counterInfo(&CLSID_SampleCounter, CreateSampleCounter, "Counter", "ZtrTest", "1.0",
                         "Samples;Samples.Sources", true, false);
CFactoryData gainInfo(&CLSID_SampleGain, CreateSampleGain, "Gain", "ZtrTest", "1.2", "Samples.Math",
                      true, false);
CFactoryData hiddenInfo(&CLSID_SampleHidden, CreateSampleHidden, "Hidden", "ZtrTest", "0.9",
                        "Samples", false, false);

}  // namespace
