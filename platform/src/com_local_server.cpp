// Out-of-process activation. The remote-control server will start the executable registered under
// LocalServer32 and connect to its class object here; until then a class that only a local server
// provides cannot be activated.
#include "com_internal.h"

namespace ztr::com {

HRESULT GetLocalServerClassObject(REFCLSID rclsid, DWORD clsContext, REFIID /*riid*/, void** ppv) {
    *ppv = nullptr;
    if ((clsContext & CLSCTX_LOCAL_SERVER) != 0 &&
        ClassesRootKeyExists("CLSID\\" + ztr::GuidToString(rclsid) + "\\LocalServer32"))
        return CO_E_SERVER_EXEC_FAILURE;
    return REGDB_E_CLASSNOTREG;
}

}  // namespace ztr::com
