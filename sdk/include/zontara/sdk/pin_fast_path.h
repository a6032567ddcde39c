// The pin calls' common case, compiled into the block's own code: the pin has no lock to take, the
// running scheduler laid the block's pins out in its hot records (zontara/scheduler_pins.h), and
// the calling thread's error code has its place in the kernel's slot. A lock or unlock is then a
// few loads and stores inside the block's Execute; anything else goes to the SDK's call, which
// gives the same results.
#pragma once

#include <atomic>

#include "platform/types.h"
#include "zontara/scheduler_pins.h"
#include "zontara/sdk/scheduler_client.h"

// The kernel's code slot; 0 when there is none to use (defined by the SDK's start-up).
extern INT_PTR g_nCodeSlotOffset __attribute__((visibility("hidden")));

namespace ztr::sdk {

// The calling thread's error code in the kernel's slot when a pin call may skip its entry check (a
// build without the SDK's checks, the thread's code already placed); NULL otherwise.
inline HRESULT* FastPinCode() {
#if defined(NDEBUG) && defined(__x86_64__)
    const INT_PTR nOffset = g_nCodeSlotOffset;
    if (nOffset != 0) {
        HRESULT* pCode = nullptr;
        asm volatile("movq %%fs:(%1), %0" : "=r"(pCode) : "r"(nOffset));
        return pCode;
    }
#endif
    return nullptr;
}

// A lock or unlock of input ID done inline: the input has no lock to take and the thread's code
// has its place, so the pin is marked busy or free and the code set to S_OK. The input's hot
// record, or NULL when the call must go to the SDK (nothing is then changed).
[[gnu::always_inline]] inline const ZtrHotPin* MarkInputInline(const ZtrHotPins& hot, int ID,
                                                               bool bBusy) {
    HRESULT* pCode = FastPinCode();
    const ZtrHotPin* pPin = pCode != nullptr ? hot.FreeInput(ID) : nullptr;
    if (pPin == nullptr) {
        return nullptr;
    }
    ZtrHotPins::MarkInput(*pPin, bBusy);
    *pCode = S_OK;
    return pPin;
}

}  // namespace ztr::sdk

// Always inline: a block locks and unlocks its pins several times per pass, and the compiler
// would otherwise keep some of these few instructions behind a call.

[[gnu::always_inline]] inline void* CZtrSchedulerClient::LockInput(int ID) {
    const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire);
    if (pHot != nullptr && IsInsideOwnInputs(ID)) {
        if (const ZtrHotPin* pPin = ztr::sdk::MarkInputInline(*pHot, ID, true)) {
            return pPin->pInterface;
        }
    }
    return LockInputByTable(ID);
}

[[gnu::always_inline]] inline void CZtrSchedulerClient::UnlockInput(int ID) {
    const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire);
    if (pHot != nullptr && IsInsideOwnInputs(ID) &&
        ztr::sdk::MarkInputInline(*pHot, ID, false) != nullptr) {
        return;
    }
    UnlockInputByTable(ID);
}

[[gnu::always_inline]] inline void* CZtrSchedulerClient::LockOutput(int ID) {
    const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire);
    if (pHot != nullptr && IsInsideOwnOutputs(ID)) {
        if (HRESULT* pCode = ztr::sdk::FastPinCode()) {
            if (const ZtrHotPin* pPin = pHot->LockFreeOutput(ID)) {
                *pCode = S_OK;
                return pPin->pInterface;
            }
        }
    }
    return LockOutputByTable(ID);
}

[[gnu::always_inline]] inline void CZtrSchedulerClient::UnlockOutput(int ID) {
    const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire);
    if (pHot != nullptr && IsInsideOwnOutputs(ID)) {
        if (HRESULT* pCode = ztr::sdk::FastPinCode(); pCode != nullptr && pHot->PublishAtOnce(ID)) {
            *pCode = S_OK;
            return;
        }
    }
    UnlockOutputByTable(ID);
}
