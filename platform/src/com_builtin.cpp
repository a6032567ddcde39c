// The classes the runtime serves itself, without registry entries.
#include "catreg_internal.h"
#include "com_internal.h"

namespace ztr::com {

IClassFactory* FindBuiltinClassObject(REFCLSID rclsid) {
    if (IsEqualCLSID(rclsid, CLSID_StdComponentCategoriesMgr))
        return catreg::ManagerClassObject();
    return nullptr;
}

}  // namespace ztr::com
