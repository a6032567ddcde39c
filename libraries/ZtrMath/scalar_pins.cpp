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

IDTScalar* LockedInput(CZtrOldSchedulerClient& pins, int ID) {
    void* object = nullptr;
    if (FAILED(pins.LockInput(ID, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTScalar*>(object);
}

IDTScalar* LockedOutput(CZtrOldSchedulerClient& pins, int ID) {
    void* object = nullptr;
    if (FAILED(pins.LockOutput(ID, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTScalar*>(object);
}

ScalarSample ReadScalar(IDTScalar* scalar, bool isReal) {
    ScalarSample sample;
    LONG valid = FALSE;
    scalar->GetValidFlag(&valid);
    sample.valid = valid != FALSE;
    if (isReal)
        scalar->GetDoubleValue(&sample.real);
    else
        scalar->GetIntValue(&sample.integer);
    return sample;
}

void WriteScalar(IDTScalar* scalar, bool isReal, double real, int integer, bool valid) {
    if (isReal)
        scalar->SetDoubleValue(real);
    else
        scalar->SetIntValue(integer);
    if (!valid)
        scalar->SetValidFlag(FALSE);
}

HRESULT ReadInput(CZtrOldSchedulerClient& pins, int ID, bool isReal, ScalarSample& sample) {
    IDTScalar* input = LockedInput(pins, ID);
    if (input == nullptr)
        return E_FAIL;
    sample = ReadScalar(input, isReal);
    return pins.UnlockInput(ID);
}

HRESULT InvalidateOutput(CZtrOldSchedulerClient& pins, int ID) {
    IDTScalar* output = LockedOutput(pins, ID);
    if (output == nullptr)
        return E_FAIL;
    output->SetValidFlag(FALSE);
    return pins.UnlockOutput(ID);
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
