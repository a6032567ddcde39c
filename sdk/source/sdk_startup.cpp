#include "zontara/sdk/sdk_startup.h"

#include "kernel_library.h"
#include "local_records.h"
#include "platform/module.h"
#include "platform/sync.h"
#include "sdk_notice.h"
#include "sdk_state.h"

namespace {

constexpr const char kVersionMismatch[] = "Failed to use Zontara Kernel Library: version mismatch";

constexpr const char kNotStarted[] =
    "ZontaraSDK has not been properly initialized: s_hModule is NULL. Check that:\n"
    "     \"ZtrInitSDK( m_hInstance );\" is in CYourLibApp::InitInstance() and\n"
    "     \"ZtrDoneSDK();\" is in CYourLibApp::ExitInstance()";
constexpr const char kNoSlot[] =
    "ZontaraSDK has not been properly initialized: dwZtrTls == -1 and hKernelDll == NULL.\n"
    "It may be caused by a TLS problem: reduce the overall number of loaded dll\n"
    "that are likely to use this feature";
constexpr const char kNoRecord[] =
    "ZontaraSDK has not been properly initialized: TlsGetValue( dwZtrTls ) is NULL.\n"
    "It may be caused by a TLS problem or by a memory allocation problem";

void BindLocalRecords() {
    g_nCodeSlotOffset = 0;
    g_pfnSetErrorCode = ztr::sdk::LocalSetErrorCode;
    g_pfnGetErrorCode = ztr::sdk::LocalGetErrorCode;
    g_pfnSetString = ztr::sdk::LocalSetString;
    g_pfnGetString = ztr::sdk::LocalGetString;
}

template <typename Fn>
Fn BindExport(HMODULE module, LPCSTR name) {
    // Through the generic function pointer type: the export's real type is known only here.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Binds the kernel's four exports; false, with nothing bound, when any is missing.
bool BindKernel(HMODULE kernel) {
    auto setCode = BindExport<ZtrSetCodeFn>(kernel, "ZtrKernel_SetErrorCode");
    auto getCode = BindExport<ZtrGetCodeFn>(kernel, "ZtrKernel_GetErrorCode");
    auto setText = BindExport<ZtrSetTextFn>(kernel, "ZtrKernel_SetString");
    auto getText = BindExport<ZtrGetTextFn>(kernel, "ZtrKernel_GetString");
    if (setCode == nullptr || getCode == nullptr || setText == nullptr || getText == nullptr) {
        return false;
    }
    g_pfnSetErrorCode = setCode;
    g_pfnGetErrorCode = getCode;
    g_pfnSetString = setText;
    g_pfnGetString = getText;
    // Optional: a kernel without a code slot is served through its functions.
    auto getSlot = BindExport<ZtrGetSlotFn>(kernel, "ZtrKernel_GetCodeSlotOffset");
    g_nCodeSlotOffset = getSlot != nullptr ? getSlot() : 0;
    return true;
}

}  // namespace

void ZtrInitSDK(HINSTANCE hModule) {
    s_hModule = hModule;
    // A missing kernel library is an expected set-up (the library then keeps its own records) and
    // goes unreported; one that lacks an export is from another version and is reported.
    hKernelDll = LoadLibrary(ztr::sdk::KernelLibraryName());
    if (hKernelDll != nullptr && !BindKernel(hKernelDll)) {
        ztr::sdk::ShowMessage(kVersionMismatch);
        FreeLibrary(hKernelDll);
        hKernelDll = nullptr;
    }
    if (hKernelDll == nullptr) {
        BindLocalRecords();
        dwZtrTls = TlsAlloc();
        ZtrEnsureThreadRecord();
    }
    ZtrSdkEntryCheck();
}

void ZtrDoneSDK() {
    ZtrSdkEntryCheck();
    ztr::sdk::LocalFreeAllRecords();
    if (dwZtrTls != TLS_OUT_OF_INDEXES) {
        TlsFree(dwZtrTls);
        dwZtrTls = TLS_OUT_OF_INDEXES;
    }
    if (hKernelDll != nullptr) {
        // No store may reach the kernel's slots once it is gone.
        g_nCodeSlotOffset = 0;
        FreeLibrary(hKernelDll);
        hKernelDll = nullptr;
    }
    // Calls that still arrive (a block destroyed after the library's exit, say) must not reach the
    // freed kernel; the local functions without a slot store nothing.
    BindLocalRecords();
}

void ZtrEnsureThreadRecord() {
    if (hKernelDll == nullptr) {
        ztr::sdk::LocalEnsureRecord();
    }
}

void ZtrSdkEntryCheck() {
    ZTR_SDK_CHECK(s_hModule != nullptr, kNotStarted);
    ZTR_SDK_CHECK(dwZtrTls != TLS_OUT_OF_INDEXES || hKernelDll != nullptr, kNoSlot);
    ZtrEnsureThreadRecord();
    ZTR_SDK_CHECK(hKernelDll != nullptr || ztr::sdk::LocalHasRecord(), kNoRecord);
}

void ZtrSetErrorCode(HRESULT hr) {
    ZtrSdkEntryCheck();
    ZtrStoreErrorCode(hr);
}

HRESULT ZtrGetErrorCode() {
    ZtrSdkEntryCheck();
    return g_pfnGetErrorCode();
}

void ZtrSetErrorString(LPCSTR text) {
    g_pfnSetString(text);
}

char* ZtrGetErrorString() {
    return g_pfnGetString();
}
