// The clock datatype library: its start-up and its component and interface records, in the order
// they are registered (which is also the order of its components in the plug-in exports).
#include "dt_periodic_clock.h"
#include "platform/module.h"
#include "zontara/datatypes/clock.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ClockDatatype";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData periodicClockInfo(&CLSID_DTPeriodicClock, CDTPeriodicClock::CreateInstance,
                               "PeriodicClock", "QARN_KELVORA", "2.2", "Clock", true, true,
                               0x0AE10A);

CRegistryData periodicClockInterfaceInfo(&CLSID_DTPeriodicClock, &IID_IDTPeriodicClock,
                                         "IDTPeriodicClock");

}  // namespace
