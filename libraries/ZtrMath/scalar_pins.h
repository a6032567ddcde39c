// How the math blocks read and write scalars on their pins (the pins themselves are the math
// datatype's, zontara/datatypes/math_pins.h). A lock or unlock the engine refuses
// ends the block's step with E_FAIL (the callers return what these return).
#pragma once

#include "platform/types.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/oldsdk/block.h"
#include "zontara/oldsdk/declared_block.h"

namespace ztr::mathlib {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = kDesignRun | ZTRP_EXPORTED_FLAG;

// One scalar as read from a pin.
struct ScalarSample {
    bool valid = false;
    int integer = 0;
    double real = 0.0;
    // The value as a double (an integer converts exactly).
    double AsReal(bool isReal) const { return isReal ? real : integer; }
};

// The kind the input's init data gives (false: integer, also when there is none).
bool InputIsReal(CZtrOldSchedulerClient& pins, int ID);
HRESULT DeclareOutputKind(CZtrOldSchedulerClient& pins, int ID, bool isReal);

// The pin helpers below are always inline: a scalar block's pass is little more than these calls,
// and through calls of their own they cost more than the work they do.

// The locked scalar of a pin, NULL when the lock failed.
[[gnu::always_inline]] inline IDTScalar* LockedInput(CZtrOldSchedulerClient& pins, int ID) {
    void* object = nullptr;
    if (FAILED(pins.LockInput(ID, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTScalar*>(object);
}
[[gnu::always_inline]] inline IDTScalar* LockedOutput(CZtrOldSchedulerClient& pins, int ID) {
    void* object = nullptr;
    if (FAILED(pins.LockOutput(ID, &object)) || object == nullptr)
        return nullptr;
    return static_cast<IDTScalar*>(object);
}

[[gnu::always_inline]] inline ScalarSample ReadScalar(IDTScalar* scalar, bool isReal) {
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

// Writes the value in the pin's kind, then the flag (writing a value makes a scalar valid).
[[gnu::always_inline]] inline void WriteScalar(IDTScalar* scalar, bool isReal, double real,
                                               int integer, bool valid) {
    if (isReal)
        scalar->SetDoubleValue(real);
    else
        scalar->SetIntValue(integer);
    if (!valid)
        scalar->SetValidFlag(FALSE);
}

// Locks input ID, reads it and unlocks it.
[[gnu::always_inline]] inline HRESULT ReadInput(CZtrOldSchedulerClient& pins, int ID, bool isReal,
                                                ScalarSample& sample) {
    IDTScalar* input = LockedInput(pins, ID);
    if (input == nullptr)
        return E_FAIL;
    sample = ReadScalar(input, isReal);
    return pins.UnlockInput(ID);
}

// Locks output ID, clears its valid flag and unlocks it.
[[gnu::always_inline]] inline HRESULT InvalidateOutput(CZtrOldSchedulerClient& pins, int ID) {
    IDTScalar* output = LockedOutput(pins, ID);
    if (output == nullptr)
        return E_FAIL;
    output->SetValidFlag(FALSE);
    return pins.UnlockOutput(ID);
}

// The conversion blocks' "Type" combo (0 "Integer -> Real", 1 "Real -> Integer"): the stored
// value becomes its C remainder modulo 2, which is returned (the icon of that index shows it).
int ReduceDirection(CZtrCriticalSection& paramLock, int& type);
// Whether an input of the kind fits the direction; when it does not, the message naming what it
// must be ("The Input must be an Integer <thing>\n" or "... a Real <thing>\n").
bool InputFitsDirection(CZtrOldManagerClient& manager, int type, bool isReal, const char* thing);

}  // namespace ztr::mathlib

// The literal texts of a math block's component record: the registry name and the ProgIDs of the
// library's "Kelvora.<group>.<name>" form.
#define ZTR_MATH_COMPONENT_TEXTS(blockName, progId)              \
    static constexpr ZtrOldComponentTexts ComponentTexts() {     \
        return {"ZontaraBlock " blockName, progId ".1", progId}; \
    }
