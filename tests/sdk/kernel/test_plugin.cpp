// A library built like every plug-in: it starts the SDK when it is loaded and stops it when it is
// unloaded, and exports a few calls through which the test drives the thread's error record.
#include <cstdlib>

#include "platform/module.h"
#include "zontara/sdk/scheduler_client.h"
#include "zontara/sdk/sdk_startup.h"

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace ztr::sdk {

// Takes the place of the SDK's own definition: ZTR_TEST_KERNEL names the kernel library to load
// (a path to another build of it, or one that does not exist); unset, the SDK's bare name is used.
const char* KernelLibraryName() {
    const char* name = std::getenv("ZTR_TEST_KERNEL");
    return name != nullptr ? name : "ZtrKernel.so";
}

}  // namespace ztr::sdk

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

TEST_PLUGIN_EXPORT void TestPlugin_SetErrorCode(HRESULT hr) {
    ZtrSetErrorCode(hr);
}

TEST_PLUGIN_EXPORT HRESULT TestPlugin_GetErrorCode() {
    return ZtrGetErrorCode();
}

TEST_PLUGIN_EXPORT void TestPlugin_SetErrorString(const char* text) {
    ZtrSdkEntryCheck();
    ZtrSetErrorString(text);
}

TEST_PLUGIN_EXPORT char* TestPlugin_GetErrorString() {
    ZtrSdkEntryCheck();
    return ZtrGetErrorString();
}

// Stops the SDK and stores through it, as a stray call after the library's exit would, reads back
// what it finds, then starts the SDK again so that the library unloads as usual.
TEST_PLUGIN_EXPORT HRESULT TestPlugin_StoreAfterShutDown(char** text) {
    ZtrDoneSDK();
    ZtrSetErrorCode(S_OK);
    ZtrSdkEntryCheck();
    ZtrSetErrorString("stored after shut-down");
    const HRESULT code = ZtrGetErrorCode();
    *text = ZtrGetErrorString();
    ZtrInitSDK(ZTR_THIS_MODULE());
    return code;
}

// A block's pin call before any scheduler connected it: refused, with its code in the record.
TEST_PLUGIN_EXPORT void* TestPlugin_LockInputUnconnected() {
    CZtrSchedulerClient client;
    return client.LockInput(0);
}
