#include "platform/sync.h"
#include "zontara/sdk/server_state.h"

LONG g_cComponents = 0;
LONG g_cServerLocks = 0;

HRESULT ZtrCanUnloadNow() {
    // Read through the interlocked operations so that counts changed on other threads are seen.
    const bool idle = InterlockedExchangeAdd(&g_cComponents, 0) == 0 &&
                      InterlockedExchangeAdd(&g_cServerLocks, 0) == 0;
    return idle ? S_OK : S_FALSE;
}
