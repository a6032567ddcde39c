#include "scalar_pins.h"

namespace ztr::mathlib {

bool InputIsReal(CZtrOldSchedulerClient& pins, int ID) {
    bool isReal = false;
    ReadScalarType(&pins, ID, &isReal);
    return isReal;
}

HRESULT DeclareOutputKind(CZtrOldSchedulerClient& pins, int ID, bool isReal) {
    ZTR_SCALAR_INIT_DATA initData{isReal ? 1 : 0};
    return pins.SetOutputInitData(ID, &initData);
}

int ReduceDirection(CZtrCriticalSection& paramLock, int& type) {
    ztr::sdk::CParamLockGuard guard(paramLock);
    type %= 2;
    return type;
}

bool InputFitsDirection(CZtrOldManagerClient& manager, int type, bool isReal, const char* thing) {
    if (type == 0 && isReal) {
        manager.Printf(ZTRM_MESSAGE_LEVEL, "The Input must be an Integer %s\n", thing);
        return false;
    }
    if (type == 1 && !isReal) {
        manager.Printf(ZTRM_MESSAGE_LEVEL, "The Input must be a Real %s\n", thing);
        return false;
    }
    return true;
}

}  // namespace ztr::mathlib
