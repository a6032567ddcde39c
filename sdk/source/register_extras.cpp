// The library's extra registration (server_state.h), none unless the library sets it.
#include "zontara/sdk/server_state.h"

HRESULT (*g_pfnRegisterExtras)(bool bRegister) = nullptr;
